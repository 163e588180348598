/*
 * Takes the title screen through start-up, the hand-over to the splash, failure and retry, and the
 * title with its music and menu. The tests act as the frame clock and the scheduler:
 * presentFrame() delivers a frame and runUntil() runs work until a condition holds, so a test
 * decides whether frames fall between two steps. What came before pushHome() chooses the path:
 * after startUp() the first frame leads to the title, without it to the loading view. Lists filled
 * from the changed signal or from the fake audio plugin show what the view displayed and which
 * music was started.
 */
#include "screens/title/home_screen.h"

#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "screens/screen_fixture.h"
#include "screens/title/manufacturer_screen.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>

namespace velmoria::test {
namespace {

// A screen that a menu entry would push above the title.
class CoveringScreen : public ScreenState {
public:
    using ScreenState::ScreenState;
    // There is nothing to draw; the screen only has to occupy the top of the stack.
    QUrl view() const override { return {}; }
};

class HomeScreenTest : public ScreenTest {
protected:
    HomeScreenState* pushHome()
    {
        // No frame is presented here, so a caller sees the initial state first. The navigator owns
        // the screen behind the returned pointer.
        navigator.push(std::make_unique<HomeScreenState>(context));
        return top<HomeScreenState>();
    }

    // What the start-up view shows: the headline, then the bar's label and value or the text
    // under the spinner.
    static QString startUpView(const HomeScreenState& home)
    {
        // Once all six MOD folders are checked, for example, the part after the bar contains (6/6)
        // and ends in the progress, 1.
        const QString below =
            home.progressKnown()
                ? QStringLiteral("%1 %2").arg(home.progressLabel()).arg(home.progress())
                : home.loadingText();
        return home.headline() + " | " + below;
    }

    // Lets every running fade and change of the audio finish.
    void settleAudio()
    {
        scheduler.flush();
        // Each round jumps virtual time to the next timer until none is left, so this would not
        // return while a timer kept setting itself again.
        while (scheduler.advanceToNextTimer()) {
        }
    }

    QStringList titleMusicPlays() const
    {
        // Every play on the music player is counted, whatever the track, so music started by
        // another screen appears in the list too.
        QStringList plays;
        for (const AudioCall& call : audioPlugin.callsOf("bgm_player", "play"))
            plays << call.text();
        return plays;
    }
};

TEST_F(HomeScreenTest, StartUpShowsItsProgressInTheLanguageItStartedInThenHandsOverToTheSplash)
{
    const struct {
        const char* name;
        std::shared_ptr<const AppLocalizations> table;
        QString initializing;
        QString checking;
        QString loading;
    } languages[] = {
        {"ja", std::make_shared<AppLocalizationsJa>(), "ゲームを初期化しています...",
         "MODをチェックしています...", "読み込み中..."},
        {"en", std::make_shared<AppLocalizationsEn>(), "Initializing game...", "Checking MODs...",
         "Loading..."},
        {"no table", nullptr, "Initializing game...", "Checking MODs...", "Loading..."},
    };
    // The pointer becomes null by itself when the screen is deleted, which the condition below
    // relies on between two rounds.
    QPointer<HomeScreenState> home;
    KeepingUpFrames keepingUp(frames, scheduler, [&] { return home && home->loading(); });
    // The wrapper is a local object, so the context gets the fixture's own frames back at the end
    // of the test.
    context.frames = &keepingUp;
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        // Start-up has to run afresh in each round, which needs an engine that is not yet started.
        restartEngine();
        context.localizations = language.table;
        home = pushHome();

        // The first frame always shows the initial start-up view.
        EXPECT_TRUE(home->loadingViewShown());
        // This first headline is Japanese in every round, the English one included; the language's
        // own text is expected only after the first frame.
        EXPECT_EQ(home->headline(), "ゲームを初期化しています...");
        EXPECT_FALSE(home->progressKnown());

        QStringList shown;
        QObject::connect(home, &HomeScreenState::changed, [&] {
            // Repeated signals for an unchanged view are folded into one entry, and signals after
            // the loading view has gone are left out.
            if (home->loadingViewShown() && (shown.isEmpty() || shown.last() != startUpView(*home)))
                shown << startUpView(*home);
        });
        frames.presentFrame();
        ASSERT_TRUE(runUntil([&] { return !home->loading(); }));

        // Before the first MOD the spinner; then, at each frame, the count of the latest MOD
        // folder checked, up to the last of the six.
        ASSERT_GE(shown.size(), 2) << shown.join("\n").toStdString();
        EXPECT_EQ(shown.first(), language.initializing + " | " + language.loading);
        // The counts must rise strictly but may skip: 1, 3, 6 passes, while 2, 2 fails. Steps that
        // fall between two frames are merged, so not every count has to appear.
        int previous = 0;
        for (int i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].startsWith(language.checking + " | ")) << shown[i].toStdString();
            // Takes the digit out of a part such as (3/6) with a space on both sides; here that
            // gives 3.
            const QRegularExpressionMatch count =
                QRegularExpression(QStringLiteral(" \\((\\d)/6\\) ")).match(shown[i]);
            ASSERT_TRUE(count.hasMatch()) << shown[i].toStdString();
            EXPECT_GT(count.captured(1).toInt(), previous) << shown[i].toStdString();
            previous = count.captured(1).toInt();
        }
        EXPECT_EQ(previous, 6);
        EXPECT_DOUBLE_EQ(home->progress(), 1.0);

        // An empty black screen for one frame, then the splash in its place.
        EXPECT_TRUE(home->leaving());
        EXPECT_FALSE(home->loadingViewShown() || home->titleViewShown() || home->errorViewShown());
        EXPECT_EQ(navigator.topScreen(), home.data());
        frames.presentFrame();
        EXPECT_NE(top<ManufacturerScreenState>(), nullptr);
        EXPECT_FALSE(home->isShown());
        EXPECT_TRUE(titleMusicPlays().isEmpty());
        // Clears the splash away, so the next language starts without the screens of this one.
        navigator.pushAndRemoveAll(std::make_unique<CoveringScreen>(context));
    }
    context.frames = &frames;
}

TEST_F(HomeScreenTest, StartUpStepsBetweenTwoFramesLeaveTheViewAloneAndItsLastStepIsKept)
{
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    QStringList shown;
    // Connected after the first frame, so the list holds only what is announced while no further
    // frame comes.
    QObject::connect(home, &HomeScreenState::changed, [&] {
        shown << QStringLiteral("%1 %2 %3/%4")
                     .arg(home->loadingViewShown())
                     .arg(home->headline())
                     .arg(home->current())
                     .arg(home->total());
    });

    // No frame comes during the whole start-up: its six MOD steps wait for one.
    ASSERT_TRUE(runUntil([&] { return !home->loading(); }));
    // One signal for the whole start-up. The leading 0 is loadingViewShown() being false, so it is
    // the end of loading that was announced, and 6/6 shows that the last step was stored although
    // it was never displayed.
    EXPECT_EQ(shown, QStringList{"0 Checking MODs... 6/6"}) << shown.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(home->progress(), 1.0);

    // The step that was waiting is not shown again once the view has moved on.
    frames.presentFrame();
    // A progress step still waiting for its frame would have added a second entry here.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_NE(top<ManufacturerScreenState>(), nullptr);
}

TEST_F(HomeScreenTest, StartUpPushesTheSavedVolumesIntoTheAudioService)
{
    // The three values differ, so a volume sent to the wrong channel would be noticed. They are
    // saved first and then loaded into the holder, as start-up takes them from there.
    runTask(scheduler, StorageService().saveSettings(AppSettings{}.copyWith(
                           {.bgmVolume = 0.4, .seVolume = 0.3, .voiceVolume = 0.2})));
    runTask(scheduler, settings.loadSettings());
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    ASSERT_TRUE(runUntil([&] { return home->leaving(); }));

    const AudioService& audio = game->audioService();
    EXPECT_DOUBLE_EQ(audio.bgmVolume(), 0.4);
    EXPECT_DOUBLE_EQ(audio.seVolume(), 0.3);
    EXPECT_DOUBLE_EQ(audio.voiceVolume(), 0.2);
    // If no volume was ever set on the player, the -1 makes the comparison fail instead of reading
    // an empty value.
    EXPECT_DOUBLE_EQ(audioPlugin.volume("bgm_player").value_or(-1), 0.4);
}

TEST_F(HomeScreenTest, AFailedStartUpShowsItsErrorAndRetryStartsUpAgain)
{
    // The configuration loads; creating the music player fails.
    audioPlugin.failNext("create", "no audio device", "bgm_player");
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    ASSERT_TRUE(runUntil([&] { return !home->loading(); }));

    ASSERT_TRUE(home->errorViewShown());
    // A failed start-up leaves no game behind, so the retry begins from nothing.
    EXPECT_EQ(game, nullptr);
    EXPECT_EQ(home->errorMessage(), "PlatformException(error, no audio device)");
    EXPECT_EQ(home->errorText(),
              "Failed to initialize game: PlatformException(error, no audio device)");
    EXPECT_EQ(home->retryLabel(), "Retry");
    // The table is swapped after the failure. The error text and the button label follow it at
    // once because they are put together when asked for; only the message of the exception is
    // kept.
    context.localizations = std::make_shared<AppLocalizationsJa>();
    EXPECT_EQ(home->errorText(),
              "ゲームの初期化に失敗しました: PlatformException(error, no audio device)");
    EXPECT_EQ(home->retryLabel(), "再試行");
    // Nothing more happens by itself: the splash waits for a successful start-up.
    frames.presentFrame();
    EXPECT_EQ(navigator.topScreen(), home);

    // The failure was set for one creation only, so this start-up succeeds. Unlike the first one
    // it needs no frame to begin: the loading view is back when the call returns.
    home->retry();
    EXPECT_TRUE(home->loadingViewShown());
    EXPECT_EQ(home->errorMessage(), std::nullopt);
    EXPECT_EQ(home->headline(), "ゲームを初期化しています...");
    EXPECT_FALSE(home->progressKnown());
    ASSERT_TRUE(runUntil([&] { return !home->loading(); }));
    EXPECT_NE(game, nullptr);
    EXPECT_TRUE(home->leaving());
    frames.presentFrame();
    EXPECT_NE(top<ManufacturerScreenState>(), nullptr);
}

TEST_F(HomeScreenTest, AStartUpThatEndsAfterTheScreenHasGoneLeavesTheNavigationAlone)
{
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    // The screen is replaced while its start-up is still running; the start-up itself goes on and
    // still creates the game.
    navigator.pushReplacement(std::make_unique<CoveringScreen>(context));
    ScreenState* covering = navigator.topScreen();

    ASSERT_TRUE(runUntil([this] { return game != nullptr; }));
    // A hand-over would take place at a frame, so one is presented before checking that none
    // happened.
    frames.presentFrame();
    EXPECT_EQ(navigator.topScreen(), covering);
    EXPECT_FALSE(home->leaving());
}

TEST_F(HomeScreenTest, TheTitlePlaysItsMusicOnceAndAgainWhenAScreenAboveItCloses)
{
    // With the game already running, the first frame goes straight to the title, without loading
    // or splash.
    startUp();
    HomeScreenState* home = pushHome();
    // Subscribing tells the screen it was pushed; in its initial state nothing plays.
    scheduler.flush();
    EXPECT_TRUE(titleMusicPlays().isEmpty());
    EXPECT_TRUE(home->loadingViewShown());

    frames.presentFrame();
    EXPECT_TRUE(home->titleViewShown());
    ASSERT_TRUE(runUntil([&] { return titleMusicPlays().size() == 1; }));
    EXPECT_EQ(titleMusicPlays(), QStringList{"play(asset:bgm/title.mp3)"});
    EXPECT_TRUE(home->titleMusicPlayed());
    EXPECT_EQ(navigator.topScreen(), home);
    // All remaining audio work is run before counting again, so a second play that came late would
    // be seen.
    settleAudio();
    EXPECT_EQ(titleMusicPlays().size(), 1);

    // A menu screen with music of its own comes and goes.
    navigator.push(std::make_unique<CoveringScreen>(context));
    runTask(scheduler, game->audioService().playBgm("assets/bgm/menu.mp3"));
    // The second entry is the menu's track, not the title's, since both use the same player.
    EXPECT_EQ(titleMusicPlays().size(), 2);
    ASSERT_TRUE(navigator.pop());
    ASSERT_TRUE(runUntil([&] { return titleMusicPlays().size() == 3; }));
    EXPECT_EQ(titleMusicPlays().last(), "play(asset:bgm/title.mp3)");
    EXPECT_EQ(game->audioService().currentBgmPath(), "assets/bgm/title.mp3");
}

TEST_F(HomeScreenTest, TheTitleShowsItsConfiguredLogoVersionAndFourMenuEntriesThatPushTheirScreens)
{
    startUp();
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    ASSERT_TRUE(home->titleViewShown());

    ASSERT_TRUE(home->getTitleScreenConfig().has_value());
    const TitleLogo logo = home->titleLogo();
    EXPECT_TRUE(logo.shown());
    EXPECT_EQ(logo.image(), "assets/images/title_logo.png");
    EXPECT_FALSE(home->titleTextShown());
    EXPECT_EQ(home->versionText(), "Version 1.0.0");
    EXPECT_EQ(home->background().images(), QStringList{"assets/backgrounds/screens/title.jpg"});

    const QStringList english = {"play_arrow New Game", "folder_open Load", "settings Settings",
                                 "folder_special MOD Management"};
    const QStringList japanese = {"play_arrow 新しいゲーム", "folder_open ロード", "settings 設定",
                                  "folder_special MOD管理"};
    // The same home screen is asked under both tables; the labels come from the table in the
    // context at the time of the call, while the icons stay the same.
    for (const auto& [table, labels] :
         {std::pair{std::shared_ptr<const AppLocalizations>(std::make_shared<AppLocalizationsEn>()),
                    english},
          std::pair{std::shared_ptr<const AppLocalizations>(std::make_shared<AppLocalizationsJa>()),
                    japanese}}) {
        context.localizations = table;
        QStringList shown;
        for (const HomeScreenState::MenuButton& button : home->menuButtons())
            shown << button.icon + " " + button.label;
        EXPECT_EQ(shown, labels);
    }
    context.localizations = std::make_shared<AppLocalizationsEn>();

    // Each entry pushes its screen above the title after the click.
    const struct {
        // An index into menuButtons(), in the order of the labels above.
        int entry;
        // The class name as Qt's meta-object reports it, with its namespace, because inherits()
        // compares strings.
        const char* pushed;
    } entries[] = {{0, "velmoria::NewGameScreenState"},
                   {1, "velmoria::LoadGameScreenState"},
                   {2, "velmoria::SettingsScreenState"},
                   {3, "velmoria::ModManagementScreenState"}};
    for (const auto& c : entries) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(home->menuButtons()[c.entry].enabled());
        // Sounds left from the round before must end first, or their calls would be counted as
        // this click's.
        settleAudio();
        const qsizetype callsBefore = audioPlugin.calls().size();
        home->activateMenuButton(c.entry);
        EXPECT_EQ(navigator.depth(), 1) << "the click comes first";
        // A second tap while the first one's click plays.
        home->activateMenuButton(c.entry);
        settleAudio();
        EXPECT_GT(audioPlugin.calls().size(), callsBefore);
        ASSERT_EQ(navigator.depth(), 2) << "one screen for two taps";
        // Depth alone would not tell which screen was pushed, so the type is checked by name.
        EXPECT_TRUE(navigator.topScreen()->inherits(c.pushed));
        // Covered, the title's entries open nothing.
        home->activateMenuButton(c.entry);
        settleAudio();
        EXPECT_EQ(navigator.depth(), 2);
        // Back to the title alone, so that the next entry starts again at depth 1.
        navigator.pop();
        settleAudio();
    }
}

TEST_F(HomeScreenTest, TheTitleFollowsItsConfiguration)
{
    const auto withTitle = [](const std::function<void(Json&)>& change) {
        // The change is applied to the title's entry only, within a full copy of the shipped
        // configuration, so each case differs from it in one point.
        return AssetOverlay::shippedUiConfig(
            [&](Json& config) { change(config["ui_backgrounds"]["title_screen"]); });
    };
    const struct {
        const char* name;
        QByteArray uiConfig;
        bool logoShown;
        bool titleTextShown;
        bool music;
    } cases[] = {
        {"no music", withTitle([](Json& title) { title.erase("audio"); }), true, false, false},
        {"a logo image that is missing",
         withTitle([](Json& title) { title["logo"]["image"] = "assets/images/missing.png"; }), true,
         false, true},
        {"no logo image", withTitle([](Json& title) { title["logo"].erase("image"); }), false, true,
         true},
        {"no logo", withTitle([](Json& title) { title.erase("logo"); }), false, true, true},
        {"no title configuration", AssetOverlay::shippedUiConfig([](Json& config) {
             // Without the entry the music goes as well as the logo, which is why this row expects
             // no music while the other rows without a logo keep it.
             config["ui_backgrounds"].erase("title_screen");
         }),
         false, true, false},
    };
    for (const auto& configuration : cases) {
        SCOPED_TRACE(configuration.name);
        restartEngine();
        // The list is emptied in each round so that a play from the previous configuration is not
        // counted.
        audioPlugin.clearCalls();
        const AssetOverlay assets({{"ui_config.json", configuration.uiConfig}});
        // The root has to point to the changed configuration before startUp() reads it; the
        // overlay lives until the end of the round.
        setAssetRoot(assets.root());
        startUp();
        HomeScreenState* home = pushHome();
        frames.presentFrame();
        ASSERT_TRUE(home->titleViewShown());
        EXPECT_EQ(home->titleLogo().shown(), configuration.logoShown);
        EXPECT_EQ(home->titleTextShown(), configuration.titleTextShown);

        // Music at once, or never: not either when a screen above it closes.
        navigator.push(std::make_unique<CoveringScreen>(context));
        navigator.pop();
        // The condition never holds, so this simply runs until runUntil() gives up, which leaves
        // time for a late play to show itself.
        runUntil([] { return false; });
        // The covering screen played nothing of its own, so its closing does not start the title's
        // music a second time.
        EXPECT_EQ(titleMusicPlays().size(), configuration.music ? 1 : 0);
        EXPECT_EQ(home->titleMusicPlayed(), configuration.music);

        navigator.pushAndRemoveAll(std::make_unique<CoveringScreen>(context));
        // The screen is removed first, then the game is disposed of, and only then does the asset
        // root change back, so neither works with the wrong files.
        runTask(scheduler, game->dispose());
        setAssetRoot(test::sourceDir());
    }
}

TEST_F(HomeScreenTest, TheTitleTextIsTheGamesNameInTheLanguageOrTheConfiguredTitleWithoutATable)
{
    startUp();
    HomeScreenState* home = pushHome();
    frames.presentFrame();
    // With a table the short name is used; without one the longer title comes from the
    // configuration. One screen serves all three rows, since the text is looked up at each call.
    const std::pair<std::shared_ptr<const AppLocalizations>, QString> cases[] = {
        {std::make_shared<AppLocalizationsJa>(), "ヴェルモリア"},
        {std::make_shared<AppLocalizationsEn>(), "Velmoria"},
        {nullptr, "ヴェルモリア 〜ひだまりの七日間〜"},
    };
    for (const auto& [table, title] : cases) {
        context.localizations = table;
        EXPECT_EQ(home->titleText(), title);
    }
}

} // namespace
} // namespace velmoria::test
