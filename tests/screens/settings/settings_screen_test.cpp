#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "screens/screen_fixture.h"
#include "screens/settings/settings_screen.h"

#include <gtest/gtest.h>

#include <QFile>

namespace velmoria::test {
namespace {

// The settings screen above a stand-in for the title, over the shipped game's click sound and the
// fake platform's settings file. The texts follow the holder's language as the application root
// makes them.
class SettingsScreenTest : public ScreenTest {
protected:
    class StandIn final : public ScreenState {
    public:
        using ScreenState::ScreenState;
        // An empty address is enough, as only the place in the stack matters: going back from the
        // settings needs a screen beneath.
        QUrl view() const override { return {}; }
    };

    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        // The load runs to its end here, so the language read below is the loaded one.
        runTask(scheduler, settings.loadSettings());
        // Qt calls slots in the order they were connected, so whatever connects to this signal
        // later finds the new texts already in the context.
        QObject::connect(&settings, &SettingsProvider::changed, [this] {
            context.localizations = localizationsFor(settings.language(), nullptr);
        });
        // The connection was made after the load and sees later changes only, so the first texts
        // are set by hand.
        context.localizations = localizationsFor(settings.language(), nullptr);
        navigator.push(std::make_unique<StandIn>(context));
    }

    void TearDown() override
    {
        // Screens go and their pending work ends while the base fixture is still whole; its own
        // TearDown comes last.
        navigator.popToFirst();
        settle();
        ScreenTest::TearDown();
    }

    SettingsScreenState& open()
    {
        // The navigator owns the screen, so the returned reference holds only until the screen is
        // popped.
        navigator.push(screens.make(routes::settings, context));
        settle();
        return *top<SettingsScreenState>();
    }

    QString settingsPath() const
    {
        return platform.documentsDirectory() + QStringLiteral("/Velmoria/settings.json");
    }

    Json storedSettings() const
    {
        QFile file(settingsPath());
        // A file that is absent or cannot be opened reads as an empty object, so a missing save
        // shows up as a failed comparison with the lookup's default.
        if (!file.open(QIODevice::ReadOnly))
            return Json::object();
        return json::parseObject(file.readAll());
    }

    qsizetype clicks() const
    {
        qsizetype count = 0;
        // Each match adds 1, as the condition converts to a number. The plugin's list grows until
        // clearCalls(), so callers compare with an earlier count or clear the list first.
        for (const AudioCall& call : audioPlugin.calls())
            count += call.playerId.startsWith(u"se_player_") && call.method == u"play";
        return count;
    }
};

TEST_F(SettingsScreenTest, EveryControlPlaysTheClickBeforeItSetsAndStoresAtOnce)
{
    // The rows run in this order on one screen. The last row expects en as its value before the
    // change because the row ahead of it set en; moving either breaks that.
    const struct {
        const char* name;
        std::function<void(SettingsScreenState&)> change;
        std::function<QString(SettingsScreenState&)> shown;
        QString before;
        QString after;
        const char* key;
        Json stored;
    } cases[] = {
        {"text speed", [](SettingsScreenState& s) { s.setTextSpeed(0.8); },
         [](SettingsScreenState& s) { return QString::number(s.textSpeed()); }, "0.5", "0.8",
         "text_speed", 0.8},
        {"BGM", [](SettingsScreenState& s) { s.setBgmVolume(0.4); },
         [](SettingsScreenState& s) { return QString::number(s.bgmVolume()); }, "0.7", "0.4",
         "bgm_volume", 0.4},
        {"SE", [](SettingsScreenState& s) { s.setSeVolume(0.1); },
         [](SettingsScreenState& s) { return QString::number(s.seVolume()); }, "0.7", "0.1",
         "se_volume", 0.1},
        {"voice", [](SettingsScreenState& s) { s.setVoiceVolume(1.0); },
         [](SettingsScreenState& s) { return QString::number(s.voiceVolume()); }, "0.7", "1",
         "voice_volume", 1.0},
        {"hint", [](SettingsScreenState& s) { s.setShowEventLocationHint(true); },
         [](SettingsScreenState& s) { return s.showEventLocationHint() ? "on" : "off"; }, "off",
         "on", "show_event_location_hint", true},
        {"language", [](SettingsScreenState& s) { s.chooseLanguage("en"); },
         [](SettingsScreenState& s) { return s.language(); }, "ja", "en", "language", "en"},
        // The language already set still clicks and saves.
        {"the same language", [](SettingsScreenState& s) { s.chooseLanguage("en"); },
         [](SettingsScreenState& s) { return s.language(); }, "en", "en", "language", "en"},
    };
    SettingsScreenState& screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the old file, a value found afterwards must come from this change. This matters
        // most for the repeated language, which the row before has already stored.
        QFile::remove(settingsPath());
        const qsizetype before = clicks();
        c.change(screen);
        // Read before settle(), while the click is still pending, so the old value must still
        // show.
        EXPECT_EQ(c.shown(screen), c.before) << "set before its click";
        settle();
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(c.shown(screen), c.after);
        EXPECT_EQ(storedSettings().value(c.key, Json()), c.stored);
    }
    // A dropdown answer of no value is ignored.
    const qsizetype before = clicks();
    // An invalid QVariant stands for a dropdown closed without a choice; the language stays at en
    // from the last row and no click is heard.
    screen.chooseLanguage(QVariant());
    settle();
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(screen.language(), "en");
}

TEST_F(SettingsScreenTest, QuickSliderStepsLeaveTheLastStepAsAnExactDecimal)
{
    SettingsScreenState& screen = open();
    // Positions as a drag reports them; each step's click has not ended when the next comes.
    screen.setBgmVolume(0.1);
    // In doubles 0.1 + 0.1 + 0.1 gives 0.30000000000000004, so the exact comparisons with 0.3
    // below pass only if the value is rounded on its way to the holder. There is no settle()
    // between the steps, so the three changes overlap and the last one must win.
    screen.setBgmVolume(0.1 + 0.1);
    screen.setBgmVolume(0.1 + 0.1 + 0.1);
    settle();
    EXPECT_EQ(settings.bgmVolume(), 0.3);
    EXPECT_EQ(storedSettings().value("bgm_volume", Json()), Json(0.3));
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw text is searched as well, to pin how the number is written and not just how it
    // parses.
    EXPECT_FALSE(file.readAll().contains("0.30000000000000004"));
    EXPECT_EQ(game->audioService().bgmVolume(), 0.3);
}

TEST_F(SettingsScreenTest, VolumeZeroStoresZeroAndMutesTheChannel)
{
    SettingsScreenState& screen = open();
    screen.setVoiceVolume(0.0);
    // A position just above the end counts as zero: 0.04 is expected back as 0.0, as rounding to
    // one decimal gives.
    screen.setBgmVolume(0.04);
    settle();
    EXPECT_EQ(storedSettings().value("voice_volume", Json()), Json(0.0));
    EXPECT_EQ(storedSettings().value("bgm_volume", Json()), Json(0.0));
    EXPECT_EQ(game->audioService().voiceVolume(), 0.0);
    EXPECT_EQ(game->audioService().bgmVolume(), 0.0);
}

TEST_F(SettingsScreenTest, AnEffectVolumeChangeTakesEffectForTheNextClick)
{
    SettingsScreenState& screen = open();
    screen.setSeVolume(0.2);
    settle();
    // The click of the volume change itself is dropped from the record, so the one player found
    // below belongs to the second click.
    audioPlugin.clearCalls();
    screen.setShowEventLocationHint(true);
    settle();
    QStringList players;
    for (const AudioCall& call : audioPlugin.calls()) {
        if (call.playerId.startsWith(u"se_player_") && call.method == u"create")
            players << call.playerId;
    }
    ASSERT_EQ(players.size(), 1);
    const std::optional<double> volume = audioPlugin.volume(players.first());
    ASSERT_TRUE(volume || !audioPlugin.callsOf(players.first(), "setVolume").isEmpty());
    const QList<AudioCall> sets = audioPlugin.callsOf(players.first(), "setVolume");
    ASSERT_FALSE(sets.isEmpty());
    // The last setVolume is the one in force. The bounds ask for a click that can be heard but is
    // no louder than the new 0.2; the 1e-9 allows for floating-point error.
    EXPECT_LE(sets.last().volume(), 0.2 + 1e-9);
    EXPECT_GT(sets.last().volume(), 0.0);
}

TEST_F(SettingsScreenTest, AFailedWriteIsShownAndTheScreenKeepsShowingWhatTheHolderHolds)
{
    SettingsScreenState& screen = open();
    // From here the save fails, after the click has already played and the change has begun.
    platform.setPathsFailing(true);
    screen.setBgmVolume(0.2);
    settle();
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    // Only the start is compared, since the rest is the text of the error itself.
    EXPECT_TRUE(notices.text().startsWith(u"設定の保存に失敗しました: "))
        << notices.text().toStdString();
    // The change is taken back: the screen shows what the holder and the file hold.
    EXPECT_EQ(screen.bgmVolume(), settings.bgmVolume());
    // 0.7 is the value from before the change. Comparing only with the holder would also pass if
    // both had kept 0.2.
    EXPECT_EQ(screen.bgmVolume(), 0.7);
    EXPECT_EQ(game->audioService().bgmVolume(), 0.7);

    platform.setPathsFailing(false);
    screen.setTextSpeed(0.9);
    settle();
    EXPECT_EQ(storedSettings().value("text_speed", Json()), Json(0.9));
    // The default of 0.7 lets the key be absent as well as unchanged; a stored 0.2 from the failed
    // change would fail.
    EXPECT_EQ(storedSettings().value("bgm_volume", Json(0.7)), Json(0.7));
    screen.pressBack();
    // Going back waits for its click like any other control, so the screen is still there until
    // settle().
    EXPECT_EQ(navigator.depth(), 2);
    settle();
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(SettingsScreenTest, ALanguageChangeRelabelsTheScreenAtOnce)
{
    SettingsScreenState& screen = open();
    EXPECT_EQ(screen.title(), "設定");
    // The screen is captured by reference and asked anew at each call, so the same lambda serves
    // before and after the change.
    const auto names = [&screen] {
        QStringList shown;
        for (const DropdownEntry& entry : screen.languages())
            shown << entry.text;
        return shown;
    };
    // Each language by its own name, whatever the language of the screen.
    EXPECT_EQ(names(), (QStringList{"日本語", "English"}));
    int announced = 0;
    QObject::connect(&screen, &SettingsScreenState::changed, [&] { ++announced; });
    screen.chooseLanguage("en");
    settle();
    // One signal or several will do; the view just has to be told to read the texts again.
    EXPECT_GT(announced, 0);
    const QStringList headings = {
        screen.title(),      screen.languageHeading(), screen.textSpeedHeading(),
        screen.bgmHeading(), screen.seHeading(),       screen.voiceHeading(),
        screen.hintHeading()};
    EXPECT_EQ(headings, (QStringList{"Settings", "Language", "Text Speed", "BGM Volume",
                                     "SE Volume", "Voice Volume", "Show event location hints"}));
    EXPECT_EQ(names(), (QStringList{"日本語", "English"}));
}

TEST_F(SettingsScreenTest, WithoutAClickEveryControlActsAtOnceAndSilently)
{
    const AssetOverlay assets({{"ui_config.json", AssetOverlay::shippedUiConfig([](Json& config) {
                                    config["ui_sounds"].erase("button_click");
                                })}});
    // The engine is restarted and started up after the root has changed, so that it reads the
    // configuration without the click.
    setAssetRoot(assets.root());
    restartEngine();
    startUp();
    SettingsScreenState& screen = open();
    audioPlugin.clearCalls();
    screen.setSeVolume(0.3);
    screen.setShowEventLocationHint(true);
    screen.chooseLanguage("en");
    // These are read before settle(): with no click to wait for, each setter must have changed the
    // holder by the time it returns. Only the save is left to settle.
    EXPECT_EQ(settings.seVolume(), 0.3) << "no wait for a click";
    EXPECT_TRUE(settings.showEventLocationHint());
    EXPECT_EQ(settings.language(), "en");
    settle();
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(storedSettings().value("se_volume", Json()), Json(0.3));
    EXPECT_EQ(storedSettings().value("language", Json()), Json("en"));
    screen.pressBack();
    settle();
    EXPECT_EQ(navigator.depth(), 1);
    // The root goes back to the source tree while the overlay still exists.
    setAssetRoot(test::sourceDir());
}

} // namespace
} // namespace velmoria::test
