/*
 * Drives the application root over fake native services: settings, window title, start-up to the
 * title screen, and closing. Many tests call makeState, which waits for the settings file, then
 * startEngine, and then act on the fake window and look at the calls it recorded. Time is virtual,
 * so delayed work moves on when a test advances the scheduler, mostly through runUntil. Tests of
 * the whole VelmoriaApp run startUp first and also present frames by hand. The engine's release
 * can outlast its owner, so time is advanced again before the asset root is put back.
 */
#include "app_start_up.h"
#include "core/game_initializer.h"
#include "core/game_services.h"
#include "helpers/await_task.h"
#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_frame_scheduler.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/fake_window_manager.h"
#include "helpers/file_open_counter.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "helpers/test_paths.h"
#include "helpers/warning_log.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "models/json_reader.h"
#include "navigation/navigator.h"
#include "platform/asset_root.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"
#include "screens/title/manufacturer_screen.h"
#include "services/audio_service.h"
#include "services/storage_service.h"
#include "style/responsive_helper.h"
#include "velmoria_app.h"
#include "widgets/custom_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace velmoria {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

const QString sourceDir = test::sourceDir();

// How often a signal was sent.
class SignalCount {
public:
    // The counter starts at zero on connecting, so earlier signals are missed. With context_ as
    // the receiver the connection ends together with the counter, and since a QObject member
    // cannot be copied, the captured this stays valid.
    template<typename Sender, typename Signal>
    SignalCount(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context_, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    QObject context_;
    int count_ = 0;
};

// The application root's state over fake native services, virtual time and, where a test starts
// it, the composition root over the shipped content.
class AppStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The asset root is shared by the whole process, so the old one is kept for TearDown.
        previousRoot_ = assetRoot();
        setAssetRoot(sourceDir);
    }

    void TearDown() override
    {
        // The state goes first, while the scheduler and the fakes it uses still exist. The shared
        // values are put back after the release has had its time, so that the release does not run
        // over another asset root.
        state.reset();
        // The state's own release of the engine runs out first.
        scheduler.advance(1h);
        ResponsiveHelper::setDesignResolution(std::nullopt);
        setAssetRoot(previousRoot_);
    }

    // Runs virtual time, with the channels' answers between its steps, until the condition holds.
    bool runUntil(const std::function<bool()>& condition)
    {
        // Gives up after 2000 steps of 50 ms, 100 seconds of virtual time. The condition is asked
        // before the first step, so one that already holds costs no time, and once more for the
        // result, so it must stand being asked again after it was true.
        for (int step = 0; step < 2000 && !condition(); ++step)
            scheduler.advance(50ms);
        return condition();
    }

    void runUntilDone(QCoro::Task<> task)
    {
        const auto outcome = test::watchTask(std::move(task));
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(runUntil([&] { return outcome->done; }));
        outcome->take();
    }

    // Needs the state that makeState creates.
    void startEngine() { runUntilDone(state->startUp().initializeWithProgress()); }

    // Makes the state and waits until it has read the settings file.
    VelmoriaAppState& makeState()
    {
        state = std::make_unique<VelmoriaAppState>(scheduler);
        // Connected right after construction: the load must not finish inside the constructor, or
        // its signal would be missed and the wait would run out.
        SignalCount loaded(state->settingsProvider(), &SettingsProvider::changed);
        EXPECT_TRUE(runUntil([&] { return loaded.count() > 0; }));
        return *state;
    }

    // Writes through a StorageService of its own, past any running state, so a test calls it
    // before it creates the state that should read the file.
    void storeSettings(const AppSettings& settings)
    {
        awaitTask(StorageService().saveSettings(settings));
    }

    // Reads the file anew, so it shows what was really saved and not what the provider holds in
    // memory.
    AppSettings storedSettings() { return awaitTask(StorageService().loadSettings()); }

    bool isAudioReleased() const
    {
        return !audio.isLive(QStringLiteral("bgm_player")) &&
               !audio.isLive(QStringLiteral("voice_player"));
    }

    // The order of these members matters: audio and window are built from the platform's
    // messenger, and audio also from the scheduler. The state comes after them, so it is destroyed
    // before the fakes it runs on.
    test::FakePlatform platform;
    test::FakeScheduler scheduler;
    test::FakeAudioPlugin audio{platform.messenger(), scheduler};
    test::FakeWindowManagerPlugin window{platform.messenger()};
    std::unique_ptr<VelmoriaAppState> state;

private:
    QString previousRoot_;
};

enum class Table { japanese, english, none };

// A dynamic_cast of null gives null, so a missing table ends as none, just like a table of another
// type.
Table tableOf(const VelmoriaAppState& state)
{
    const AppLocalizations* table = state.localizations().get();
    if (dynamic_cast<const AppLocalizationsJa*>(table))
        return Table::japanese;
    return dynamic_cast<const AppLocalizationsEn*>(table) ? Table::english : Table::none;
}

struct LanguageCase {
    QString stored;
    Table table;
};

TEST_F(AppStateTest, FollowsTheLanguageOfTheSettingsFile)
{
    // A table is chosen by the exact code: "EN" and "ja_JP" end without one, as "fr" does, with no
    // fall back to Japanese. language() still returns the stored text unchanged.
    const LanguageCase cases[] = {
        {"ja", Table::japanese}, {"en", Table::english}, {"fr", Table::none},
        {"EN", Table::none},     {"ja_JP", Table::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        storeSettings(AppSettings{}.copyWith({.language = c.stored}));
        // Built by hand instead of through makeState, which would return only after the load, too
        // late to see the built-in settings.
        state = std::make_unique<VelmoriaAppState>(scheduler);
        // The built-in settings until the file has been read.
        EXPECT_EQ(state->language(), "ja");
        EXPECT_EQ(tableOf(*state), Table::japanese);

        SignalCount loaded(state->settingsProvider(), &SettingsProvider::changed);
        ASSERT_TRUE(runUntil([&] { return loaded.count() > 0; }));

        EXPECT_EQ(state->language(), c.stored);
        EXPECT_EQ(tableOf(*state), c.table);
        state.reset();
    }
}

TEST_F(AppStateTest, SetsTheWindowTitleOnlyOnceTheEngineIsUp)
{
    VelmoriaAppState& app = makeState();
    SignalCount languageChanged(&app, &VelmoriaAppState::languageChanged);

    awaitTask(app.settingsProvider()->setLanguage("en"));
    EXPECT_EQ(app.language(), "en");
    EXPECT_EQ(languageChanged.count(), 1);
    // Events still pending are handled first, so that a title call on its way would show up in the
    // list.
    test::drainEvents();
    EXPECT_TRUE(window.callsOf("setTitle").isEmpty());

    startEngine();
    const GameConfig& config = app.services()->systemData().gameConfig;
    // The language is "en" by now, so "ja" is a real change; its title has to be the first one
    // sent.
    awaitTask(app.settingsProvider()->setLanguage("ja"));
    ASSERT_TRUE(runUntil([&] { return window.callsOf("setTitle").size() == 1; }));
    EXPECT_EQ(window.title(), config.gameTitle);

    awaitTask(app.settingsProvider()->setLanguage("en"));
    ASSERT_TRUE(runUntil([&] { return window.callsOf("setTitle").size() == 2; }));
    EXPECT_EQ(window.title(), config.gameTitleEn);
}

// The title as the desktop shows it: Qt ends every window's title with the application's display
// name ("<title> — <name>") once the application has set one.
QString shownTitle(const QString& title)
{
    // Qt returns the application name when no display name was set, so equal names mean there is
    // nothing to add. A title that already ends with the name stays as it is: with the name "B",
    // "A" becomes "A — B" and "A B" is left alone.
    const QString name = QGuiApplication::applicationDisplayName();
    if (name == QCoreApplication::applicationName() || title.endsWith(name))
        return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

TEST_F(AppStateTest, ALanguageSwitchLeavesTheWindowTitleTheGameTitleAlone)
{
    VelmoriaAppState& app = makeState();
    startEngine();
    const GameConfig& config = app.services()->systemData().gameConfig;
    qsizetype titles = 0;
    // The built-in language is "ja", so each of the three entries is a change, and the wait
    // expects one more title call for each.
    for (const char* language : {"en", "ja", "en"}) {
        SCOPED_TRACE(language);
        awaitTask(app.settingsProvider()->setLanguage(QString::fromLatin1(language)));
        ++titles;
        ASSERT_TRUE(runUntil([&] { return window.callsOf("setTitle").size() == titles; }));
        // The string_view makes this a comparison of text; two char pointers would be compared by
        // address.
        EXPECT_EQ(shownTitle(window.title()),
                  language == std::string_view("ja") ? config.gameTitle : config.gameTitleEn);
    }
}

TEST_F(AppStateTest, PushesTheVolumesIntoTheEngineOnceItIsUp)
{
    // Stored before the state exists, so the volume has to travel from the file through the
    // provider into the engine. 0.25 has an exact binary form, which makes the plain equality
    // below sound.
    storeSettings(AppSettings{}.copyWith({.bgmVolume = 0.25}));
    makeState();
    startEngine();
    EXPECT_EQ(state->services()->audioService().bgmVolume(), 0.25);
}

TEST_F(AppStateTest, ClosingSavesTheGeometryKeepsEverythingElseAndShutsDown)
{
    // Fills settings that closing must leave alone as well as the four window values it replaces,
    // so one comparison at the end covers both.
    const AppSettings stored = AppSettings{}.copyWith({
        .language = "en",
        .textSpeed = 0.9,
        .bgmVolume = 0.1,
        .seVolume = 0.2,
        .voiceVolume = 0.3,
        .lastSelectedModIds = QStringList{"mod_b", "mod_a"},
        .windowWidth = 800.0,
        .windowHeight = 450.0,
        .windowX = 5.0,
        .windowY = 6.0,
        .lastUsedPlayerNames =
            OrderedMap<Gender, LastUsedPlayerName>{{Gender::female, {"春野", "陽菜", "ひな"}}},
        .showEventLocationHint = true,
    });
    storeSettings(stored);
    makeState();
    startEngine();
    // Drops the calls made during start-up. The setters that follow act on the fake directly and
    // are not recorded, so the list below holds just what closing sent.
    window.clearCalls();
    window.setPreventClose(true);
    window.setSize(1600, 900);
    window.setPosition(120, -40);

    ASSERT_TRUE(window.requestClose());
    ASSERT_TRUE(runUntil([&] { return window.isDestroyed(); }));

    // The order is part of the check: the geometry is read while the window still exists, and the
    // close prevention is lifted before the window is destroyed.
    EXPECT_EQ(window.methods(), (QStringList{"isPreventClose", "getSize", "getPosition",
                                             "setPreventClose", "destroy"}));
    EXPECT_EQ(window.callsOf("setPreventClose").first().arguments.value("value"), QVariant(false));
    EXPECT_EQ(
        storedSettings(),
        stored.copyWith(
            {.windowWidth = 1600.0, .windowHeight = 900.0, .windowX = 120.0, .windowY = -40.0}));
    EXPECT_TRUE(isAudioReleased());
}

TEST_F(AppStateTest, ClosingWithoutInterceptionDoesNothing)
{
    VelmoriaAppState& app = makeState();
    window.setPreventClose(false);

    // Called directly and without an engine: when the window does not hold back its close, the
    // handler has to end after that one question, with no geometry read and nothing saved.
    awaitTask(app.onWindowClose());

    EXPECT_EQ(window.methods(), QStringList{"isPreventClose"});
    EXPECT_EQ(storedSettings().windowWidth, std::nullopt);
}

struct SaveFailureCase {
    const char* name;
    // Runs after the engine is up and just before the close, so the failure hits the saving and
    // not the start-up.
    std::function<void()> breakIt;
};

TEST_F(AppStateTest, AFailedSaveStillShutsDownAndDestroysTheWindow)
{
    const SaveFailureCase cases[] = {
        {"no documents folder", [this] { platform.setPathsFailing(true); }},
        {"size unknown", [this] { window.failMethod("getSize"); }},
        {"position unknown", [this] { window.failMethod("getPosition"); }},
    };
    // One state serves all three cases, so the second and third close run after an engine release.
    // Each must still destroy the window once, which means a close that has ended does not block
    // the next.
    VelmoriaAppState& app = makeState();
    startEngine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clearCalls();
        window.setPreventClose(true);
        c.breakIt();

        runUntilDone(app.onWindowClose());

        EXPECT_EQ(window.callsOf("destroy").size(), 1);
        EXPECT_FALSE(window.preventClose());
        EXPECT_TRUE(isAudioReleased());
        // Lifted before the settings are read back, because that read needs the documents folder
        // too.
        platform.setPathsFailing(false);
        window.clearFailures();
        // Nothing is saved by halves: with the size known and the position failing, the width
        // stays unset as well.
        EXPECT_EQ(storedSettings().windowWidth, std::nullopt);
    }
}

TEST_F(AppStateTest, ASecondCloseRequestWhileClosingIsIgnored)
{
    makeState();
    startEngine();
    window.setPreventClose(true);

    // Both requests arrive before the first has got anywhere.
    ASSERT_TRUE(window.requestClose());
    ASSERT_TRUE(window.requestClose());
    ASSERT_TRUE(runUntil([&] { return window.isDestroyed(); }));
    // Gives a second close time to show itself before the calls are counted.
    scheduler.advance(1min);

    // One question for two requests shows that the second was dropped before it even asked about
    // the close prevention.
    EXPECT_EQ(window.callsOf("isPreventClose").size(), 1);
    EXPECT_EQ(window.callsOf("destroy").size(), 1);
}

TEST_F(AppStateTest, AReleaseThatNeverEndsStillDestroysTheWindowAfterTheLimit)
{
    makeState();
    startEngine();
    window.setPreventClose(true);
    // The sound system blocks: no call of the players is ever answered.
    audio.stopAnswering();
    test::WarningLog warnings;

    // Measured on the scheduler's clock, so the limit takes no real waiting.
    const auto requested = scheduler.elapsed();
    ASSERT_TRUE(window.requestClose());
    ASSERT_TRUE(runUntil([&] { return window.isDestroyed(); })) << "the window stays";

    const auto closing = scheduler.elapsed() - requested;
    // The limit is the 2000 ms named in the warning. The extra second leaves room for the calls
    // before the release and for the 50 ms steps of runUntil, so 2000 to 3000 ms pass.
    EXPECT_GE(closing, VelmoriaAppState::releaseLimit);
    EXPECT_LE(closing, VelmoriaAppState::releaseLimit + 1s);
    EXPECT_FALSE(window.preventClose());
    EXPECT_EQ(warnings.lines(),
              QStringList{"The engine's release has not ended after 2000 ms; the window closes "
                          "without waiting for it"});
    // The release runs out before the test ends.
    audio.resumeAnswering();
}

TEST_F(AppStateTest, GoingAwayStopsListeningAndReleasesTheEngine)
{
    makeState();
    startEngine();
    window.setPreventClose(true);

    state.reset();
    // The release goes on after the state is gone and needs virtual time to finish.
    scheduler.advance(1min);
    EXPECT_TRUE(isAudioReleased());

    window.clearCalls();
    // The prevention is still on, so a listener left behind would answer this request with at
    // least an isPreventClose call; the empty list shows there is none.
    ASSERT_TRUE(window.requestClose());
    scheduler.advance(1min);
    EXPECT_TRUE(window.calls().isEmpty());
}

// The window's start-up, the engine's, the splash and the title read the UI configuration from
// the one record the system loader made of it.
TEST_F(AppStateTest, StartingUpThroughTheTitleOpensTheUiConfigurationOnce)
{
    // The edit function changes nothing. The overlay gives the configuration a path of its own, on
    // which the opens can be counted.
    const test::AssetOverlay assets(
        {{"ui_config.json", test::AssetOverlay::shippedUiConfig([](Json&) {})}});
    setAssetRoot(assets.root());
    // Starts before startUp, so the window's own reading of the file is counted too.
    test::FileOpenCounter uiConfig(assets.root() + "/assets/configs/ui_config.json");
    ASSERT_TRUE(uiConfig.watching());

    runUntilDone(startUp());
    test::FakeFrameScheduler frames;
    auto app = std::make_unique<VelmoriaApp>(scheduler, frames);
    std::optional<QString> splashLogo;
    const auto titleShown = [&] {
        // Each poll also presents a frame, since the screens here are driven by frames as well as
        // by the scheduler. The logo is noted along the way, because the splash is no longer on
        // top once the title shows.
        frames.presentFrame();
        ScreenState* top = app->navigator().topScreen();
        if (const auto* splash = qobject_cast<ManufacturerScreenState*>(top))
            splashLogo = splash->logoImage();
        const auto* title = qobject_cast<HomeScreenState*>(top);
        return title && title->titleViewShown();
    };
    ASSERT_TRUE(runUntil(titleShown));
    // The splash showed the configured logo: it had the record.
    EXPECT_EQ(splashLogo, "assets/images/maker_logo.png");
    EXPECT_EQ(uiConfig.opens(), 1);

    app.reset();
    // The overlay is a local and ends before TearDown runs, so the release gets its time here and
    // the root moves back while the overlay still exists.
    scheduler.advance(1h);
    setAssetRoot(sourceDir);
}

// Start-up reads the settings for the window, the root's holder for the run and the engine for its
// language; what in the file cannot be used is told once.
TEST_F(AppStateTest, AStartUpTellsEachUnusableSettingOnce)
{
    QFile file(platform.documentsDirectory() + "/Velmoria/settings.json");
    ASSERT_TRUE(QDir().mkpath(platform.documentsDirectory() + "/Velmoria"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Holds the four window values and nothing else, so the other settings are left for the log to
    // report as missing.
    file.write(R"({"window_width": 1600, "window_height": 900, "window_x": 10, "window_y": 20})");
    file.close();
    // Opened before startUp, so that warnings from the first reading of the file are caught as
    // well.
    test::WarningLog log;

    runUntilDone(startUp());
    test::FakeFrameScheduler frames;
    auto app = std::make_unique<VelmoriaApp>(scheduler, frames);
    ASSERT_TRUE(runUntil([&] {
        frames.presentFrame();
        return app->state().services() != nullptr;
    }));

    QStringList missing = test::WarningLog::lines().filter(QStringLiteral(" is missing"));
    // A setting told twice would raise this count. If another one went untold at the same time,
    // the total could still be seven, and the count without duplicates would then fall below it.
    EXPECT_EQ(missing.size(), 7) << missing.join(u'\n').toStdString();
    missing.removeDuplicates();
    EXPECT_EQ(missing.size(), 7);

    app.reset();
    scheduler.advance(1h);
}

// The shipped game_config.json with another design resolution.
QByteArray gameConfigDesignedFor(int width, int height)
{
    QFile file(sourceDir + "/assets/configs/game_config.json");
    // Throws because an ASSERT cannot be used in a function that returns a value.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the shipped game_config.json");
    Json config = json::parseObject(file.readAll());
    // Replaces the whole resolution object; the rest of the shipped configuration stays, so the
    // engine can still start from it.
    config["design_resolution"] = {{"width", width}, {"height", height}, {"resizable", true}};
    return json::write(config);
}

// Every screen's canvas takes the configured design resolution once the title's start-up has read
// the configuration.
TEST_F(AppStateTest, TheRootHandsTheConfiguredDesignResolutionToTheCanvas)
{
    const test::AssetOverlay assets({{"game_config.json", gameConfigDesignedFor(1280, 720)}});
    setAssetRoot(assets.root());
    runUntilDone(startUp());
    test::FakeFrameScheduler frames;
    auto app = std::make_unique<VelmoriaApp>(scheduler, frames);
    // The configuration has not reached the canvas yet, so the default applies. This relies on
    // TearDown clearing the resolution that an earlier test may have set.
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(1920, 1080));

    ASSERT_TRUE(runUntil([&] {
        frames.presentFrame();
        return app->state().services() != nullptr;
    }));
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(1280, 720));

    // As with every overlay here, the app ends and its release runs out before the folder
    // disappears.
    app.reset();
    scheduler.advance(1h);
    setAssetRoot(sourceDir);
}

// A close that has begun ends the game at once, even while the engine's release is still under
// way: no screen or dialog shows again, so nothing can reach the engine being released.
TEST_F(AppStateTest, OnceACloseHasBegunNoScreenOrDialogOfTheGameOpensAgain)
{
    runUntilDone(startUp());
    test::FakeFrameScheduler frames;
    auto app = std::make_unique<VelmoriaApp>(scheduler, frames);
    const auto titleShown = [&] {
        frames.presentFrame();
        const auto* title = qobject_cast<HomeScreenState*>(app->navigator().topScreen());
        return title && title->titleViewShown();
    };
    ASSERT_TRUE(runUntil(titleShown));
    // A QPointer, because closing takes the screen away and may delete it; the pointer then reads
    // null instead of dangling.
    const QPointer<HomeScreenState> title =
        qobject_cast<HomeScreenState*>(app->navigator().topScreen());
    Navigator& navigator = app->navigator();
    CustomDialog& dialogs = *app->context().dialogs;
    // Opened before the close and left unanswered, to show that closing also settles a question
    // still on screen.
    const auto confirm = test::watchTask(dialogs.showConfirm(
        "Confirmation", "Return to title?", "warning", Qt::red, "Cancel", "OK", true));
    // The release will never end by itself.
    audio.stopAnswering();

    ASSERT_TRUE(window.requestClose());
    ASSERT_TRUE(runUntil([&] { return navigator.depth() == 0; })) << "the title stays";
    // With the players silent the release is still waiting, so the screens have gone before the
    // window and not because of it.
    EXPECT_FALSE(window.isDestroyed());
    ASSERT_TRUE(runUntil([&] { return confirm->done; }));
    // An empty result, so the code that asked sees neither OK nor Cancel as chosen.
    EXPECT_EQ(confirm->take(), std::nullopt);
    EXPECT_TRUE(title.isNull() || !title->isShown());

    // What a late tap or a flow under way would open now.
    navigator.push(app->context().screens->make(routes::newGame, app->context()));
    // The task has to end by itself without opening anything; if it stayed pending, a flow waiting
    // for the answer would hang.
    const auto late = test::watchTask(dialogs.showConfirm(
        "Confirmation", "Return to title?", "warning", Qt::red, "Cancel", "OK", true));
    // Some time and a frame, so that a screen or dialog that was merely delayed would appear
    // before the checks.
    scheduler.advance(100ms);
    frames.presentFrame();
    EXPECT_EQ(navigator.depth(), 0);
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_TRUE(late->done);

    // The release is still stuck, so it is the time limit that destroys the window. The players
    // answer again before the app goes, which lets the release finish within the hour that
    // follows.
    ASSERT_TRUE(runUntil([&] { return window.isDestroyed(); }));
    audio.resumeAnswering();
    app.reset();
    scheduler.advance(1h);
}

} // namespace
} // namespace velmoria
