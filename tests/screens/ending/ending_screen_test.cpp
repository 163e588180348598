/*
 * Plays the ending day from the ending screen through each character's ending event to the staff
 * roll and back to a new title. endingDay() builds the running game and has to come before
 * openEndingScreen(), which hands the screen a plain pointer to it. Nothing moves by itself:
 * presentFrame() releases work that waits for a frame, and settle() or scheduler.advance() runs
 * tasks and timers. The fixture notes each event screen the navigator pushes, which is how the
 * tests see the order of endings. The staff roll tests reuse the same stack, but some only
 * construct the screen and read its values without pushing it.
 */
#include "core/ending_manager.h"
#include "core/save_manager.h"
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "screens/ending/ending_screen.h"
#include "screens/ending/staff_roll_screen.h"
#include "screens/event/event_screen.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <utility>

namespace velmoria::test {

// The game hub that stays beneath the ending day's screens, reported by its class name.
class HubStandIn final : public ScreenState {
    Q_OBJECT

public:
    using ScreenState::ScreenState;
    // No scene is loaded for this screen, so it needs no QML file.
    QUrl view() const override { return {}; }
};

namespace {

using namespace std::chrono_literals;

using test::DebugLog;

// The ending day over the shipped game: the title at the bottom, the hub above it, and the
// ending screen above the hub, where location selection puts it.
class EndingScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        // With these two in place the depth is 2, so an ending screen or staff roll on top makes
        // it 3.
        navigator.push(std::make_unique<HomeScreenState>(context));
        navigator.push(std::make_unique<HubStandIn>(context));
        // Every later push passes through here, and the cast lets only event screens into the
        // list.
        QObject::connect(&navigator, &Navigator::pushed, [this](PageRoute* route) {
            if (auto* event = qobject_cast<EventScreenState*>(route->screen()))
                opened << event->characterId() + u' ' + event->eventDefinition().id;
        });
    }

    // The screens go before the game they read, and both before the composition root.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        // A callback still waiting for a frame runs now, while the game it may read is alive.
        frames.presentFrame();
        settle();
        provider.reset();
        ScreenTest::TearDown();
    }

    // The last day's evening of a new game with Kotori, Shiori and Tsumugi at these
    // relationships; the characters not named keep theirs.
    GameProvider& endingDay(const QList<std::pair<QString, Relationship>>& relationships,
                            QStringList characterIds = {"kotori", "shiori", "tsumugi"})
    {
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                               Season::spring, characterIds));
        OrderedMap<QString, CharacterState> characters = start.characters;
        for (const auto& [id, relationship] : relationships) {
            // The id has to be a character of the new game, because the entry found is
            // dereferenced to make the copy.
            characters.insert(id, characters.find(id)->copyWith({.relationship = relationship}));
        }
        start = start.copyWith({.characters = characters});
        provider = runningGame(start);
        return *provider;
    }

    // Needs a provider from endingDay(). The reference is good only while the navigator keeps the
    // screen, so tests that outlive it hold a QPointer.
    EndingScreenState& openEndingScreen()
    {
        auto screen = std::make_unique<EndingScreenState>(context, provider.get());
        EndingScreenState& ending = *screen;
        navigator.push(std::move(screen));
        return ending;
    }

    // Plays the event on top as a player would, the first choice of every question, until its
    // screen has closed.
    void playTopEvent()
    {
        // The screen may be destroyed inside the loop, when its last step closes it; the QPointer
        // lets the loop condition notice that.
        const QPointer<EventScreenState> screen = top<EventScreenState>();
        ASSERT_TRUE(screen);
        for (int steps = 0; screen && screen->isShown(); ++steps) {
            // Turns an event that loops or stalls into a failure instead of a hanging test.
            ASSERT_LT(steps, 300) << "the event never ends";
            EventProvider* interpreter = screen->eventProvider();
            // An event in error would never close by taps or frames, so its message is reported at
            // once.
            ASSERT_NE(interpreter->executionState(), EventExecutionState::error)
                << interpreter->errorMessage().toStdString();
            if (interpreter->executionState() == EventExecutionState::waiting) {
                if (interpreter->pendingChoices()) {
                    // The dialog for a question opens only after a frame, so one is presented
                    // before the dialog is looked up.
                    frames.presentFrame();
                    settle();
                    ASSERT_EQ(dialogs.openDialogs().size(), 1);
                    dialogs.openDialogs().first()->choose(0);
                } else {
                    screen->onTap();
                }
            } else {
                // When the event is not waiting for the player, a frame carries it on.
                frames.presentFrame();
            }
            settle();
        }
    }

    // Frames until something other than the ending screen is on top.
    void framesUntilTheEndingScreenIsCovered()
    {
        // Returns at once if the screen is already covered. After five frames it gives up
        // silently, and the caller's own checks report what is missing.
        for (int i = 0; i < 5 && top<EndingScreenState>(); ++i) {
            frames.presentFrame();
            settle();
        }
    }

    std::unique_ptr<GameProvider> provider;
    // "<character> <event>" of every event screen pushed.
    QStringList opened;
};

TEST_F(EndingScreenTest, EndingsPlayFromDislikeToDatingThenOnlyAFreshTitleFollowsTheStaffRoll)
{
    // The relationships are deliberately not in playing order: the game lists Kotori, Shiori,
    // Tsumugi, while the endings must run dislike, friend, dating, which is Tsumugi, Kotori,
    // Shiori.
    endingDay({{"kotori", Relationship::friend_},
               {"shiori", Relationship::dating},
               {"tsumugi", Relationship::dislike}});
    // Kept for comparison with the title that appears after the staff roll.
    const HomeScreenState* oldTitle =
        qobject_cast<HomeScreenState*>(navigator.routes().first()->screen());
    const QPointer<EndingScreenState> ending = &openEndingScreen();

    // The list is read after the first frame; the first ending opens after the next.
    EXPECT_TRUE(ending->endingSequences().isEmpty());
    frames.presentFrame();
    settle();
    ASSERT_EQ(ending->endingSequences().size(), 3);
    EXPECT_TRUE(opened.isEmpty());

    // Dislike and friend both lead to the normal ending; dating leads to the best one.
    const QStringList expected = {"tsumugi tsumugi_end_normal", "kotori kotori_end_normal",
                                  "shiori shiori_end_best"};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        framesUntilTheEndingScreenIsCovered();
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.last(), expected[i]);
        // The index names the ending being played and moves on only when its event closes, so it
        // is 0 during Tsumugi's and 1 straight after.
        EXPECT_EQ(ending->currentIndex(), i);
        const EventScreenState* screen = top<EventScreenState>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->eventDefinition().isEndingEvent);
        EXPECT_FALSE(screen->skipTimeAdvance());
        EXPECT_EQ(screen->game(), provider.get());
        ASSERT_NO_FATAL_FAILURE(playTopEvent());
        // After the last ending there is no next entry to point at, so the index is not checked.
        if (i + 1 < expected.size()) {
            EXPECT_EQ(ending->currentIndex(), i + 1);
        }
    }
    framesUntilTheEndingScreenIsCovered();
    EXPECT_EQ(opened, expected);
    // Holds whether the screen has been destroyed already or has only been taken off the stack.
    EXPECT_FALSE(ending && ending->isShown());
    StaffRollScreenState* staffRoll = top<StaffRollScreenState>();
    ASSERT_NE(staffRoll, nullptr);
    // Title, hub and staff roll: the roll took the ending screen's place instead of covering it.
    ASSERT_EQ(navigator.depth(), 3);

    // An ending is never recorded as completed.
    for (const char* id :
         {"tsumugi_tsumugi_end_normal", "kotori_kotori_end_normal", "shiori_shiori_end_best"})
        EXPECT_FALSE(provider->gameState().completedEvents.contains(QString::fromUtf8(id))) << id;

    // Created here so that it captures the return to the title.
    DebugLog log;
    staffRoll->returnToTitle();
    // The second press must have no effect; if it had, the log below would hold a second set of
    // lines.
    staffRoll->returnToTitle();
    settle();
    ASSERT_EQ(navigator.depth(), 1);
    const HomeScreenState* title = top<HomeScreenState>();
    ASSERT_NE(title, nullptr);
    // The old title was removed with the rest of the stack, so no state from before the ending day
    // carries over.
    EXPECT_NE(title, oldTitle);
    EXPECT_TRUE(title->isShown());
    // One line for each route considered for removal, from the bottom of the stack to the top,
    // between the press and the navigation.
    EXPECT_EQ(DebugLog::lines().filter("[StaffRollScreen]"),
              QStringList({"[StaffRollScreen] タイトルに戻るボタンが押されました",
                           "[StaffRollScreen] ルート削除判定: HomeScreenState",
                           "[StaffRollScreen] ルート削除判定: HubStandIn",
                           "[StaffRollScreen] ルート削除判定: StaffRollScreenState",
                           "[StaffRollScreen] タイトル画面への遷移を実行しました"}));
}

TEST_F(EndingScreenTest, WithoutAnyEndingTheStaffRollFollowsAfterTwoFramesWithoutAnEvent)
{
    // No characters means no endings to list.
    endingDay({}, {});
    const QPointer<EndingScreenState> ending = &openEndingScreen();
    frames.presentFrame();
    settle();
    EXPECT_TRUE(ending);
    EXPECT_TRUE(ending->endingSequences().isEmpty());
    // The first frame read the empty list; the second is the one that would have opened an ending
    // and brings the staff roll instead.
    frames.presentFrame();
    settle();
    EXPECT_FALSE(ending && ending->isShown());
    EXPECT_NE(top<StaffRollScreenState>(), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(navigator.depth(), 3);
}

TEST_F(EndingScreenTest, AnEndingScreenThatHasGoneOpensNeitherTheNextEndingNorTheStaffRoll)
{
    // Everyone keeps the relationship a new game gives, which is still enough for an ending to
    // open.
    endingDay({});
    openEndingScreen();
    framesUntilTheEndingScreenIsCovered();
    ASSERT_EQ(opened.size(), 1);

    // Everything above the title goes while the first ending plays.
    navigator.popToFirst();
    settle();
    // Several frames, so that a callback left behind by the removed screen would have its chance
    // to push something.
    for (int i = 0; i < 3; ++i) {
        frames.presentFrame();
        settle();
    }
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_NE(top<HomeScreenState>(), nullptr);
}

TEST_F(EndingScreenTest, AnEndingLeftFromItsErrorPageLetsTheNextOnePlay)
{
    endingDay({{"kotori", Relationship::friend_},
               {"shiori", Relationship::dating},
               {"tsumugi", Relationship::dislike}});
    const QPointer<EndingScreenState> ending = &openEndingScreen();
    framesUntilTheEndingScreenIsCovered();
    ASSERT_EQ(opened.size(), 1);
    EventScreenState* first = top<EventScreenState>();
    ASSERT_NE(first, nullptr);
    // Lets the event finish starting before the error is forced on it.
    settle();
    // Puts the interpreter into its error state by hand, as the shipped events give no error to
    // use.
    first->eventProvider()->setError(QStringLiteral("broken"));
    first->leaveErrorPage();
    settle();
    framesUntilTheEndingScreenIsCovered();
    // An ending left through its error page counts as played: the index goes from 0 to 1 and
    // Kotori's follows, rather than Tsumugi's again.
    EXPECT_EQ(ending->currentIndex(), 1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), "kotori kotori_end_normal");
}

// ---- The staff roll ----

class StaffRollScreenTest : public EndingScreenTest {
protected:
    // Puts the roll straight on the hub with no ending screen and no running game, for tests that
    // concern the roll alone.
    StaffRollScreenState& openStaffRoll(StaffRollConfig config = {})
    {
        auto screen = std::make_unique<StaffRollScreenState>(context, std::move(config));
        StaffRollScreenState& staffRoll = *screen;
        navigator.push(std::move(screen));
        return staffRoll;
    }
};

TEST_F(StaffRollScreenTest,
       TheCreditsFadeInOverEightHundredMillisecondsFromThreeHundredAfterTheFirstFrame)
{
    StaffRollScreenState& staffRoll = openStaffRoll();
    // Time passes before the first frame: the delay counts from the frame.
    scheduler.advance(500ms);
    EXPECT_EQ(staffRoll.opacity(), 0.0);
    frames.presentFrame();
    // One millisecond short of the 300 ms delay, then exactly on it, to pin the moment the fade
    // starts.
    scheduler.advance(299ms);
    EXPECT_EQ(staffRoll.opacity(), 0.0);
    EXPECT_FALSE(staffRoll.isFading());
    scheduler.advance(1ms);
    EXPECT_TRUE(staffRoll.isFading());
    scheduler.advance(400ms);
    // Ease-in: at half the time far less than half the way.
    EXPECT_NEAR(staffRoll.opacity(), QEasingCurve(QEasingCurve::InCubic).valueForProgress(0.5),
                1e-9);
    // Cubic ease-in at half time gives 0.5 cubed, which is 0.125.
    EXPECT_LT(staffRoll.opacity(), 0.2);
    // Now 799 of the 800 ms have passed, so the fade must not be complete; the next millisecond
    // ends it.
    scheduler.advance(399ms);
    EXPECT_LT(staffRoll.opacity(), 1.0);
    scheduler.advance(1ms);
    EXPECT_EQ(staffRoll.opacity(), 1.0);
    EXPECT_FALSE(staffRoll.isFading());
}

TEST_F(StaffRollScreenTest, AStaffRollRemovedBeforeItsDelayNeverStartsItsFade)
{
    const QPointer<StaffRollScreenState> staffRoll = &openStaffRoll();
    frames.presentFrame();
    scheduler.advance(100ms);
    // Removed 100 ms into the 300 ms delay, so the fade has not begun.
    navigator.pop();
    // Longer than delay and fade together (1100 ms), so a timer that survived the removal would
    // have shown its effect.
    scheduler.advance(2s);
    settle();
    EXPECT_FALSE(staffRoll && staffRoll->isShown());
    // A destroyed screen counts as never having faded in.
    EXPECT_EQ(staffRoll ? staffRoll->opacity() : 0.0, 0.0);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST_F(StaffRollScreenTest, BackDoesNothingAndTheButtonIsTheOnlyWayOut)
{
    StaffRollScreenState& staffRoll = openStaffRoll();
    frames.presentFrame();
    // Asks the screen directly, as the platform's back action would; it must stay on top of the
    // title and hub.
    staffRoll.handleBackRequest();
    settle();
    EXPECT_TRUE(staffRoll.isShown());
    EXPECT_EQ(navigator.depth(), 3);
}

TEST_F(StaffRollScreenTest, ALogoIsShownFromTheAssetsOrAnExistingFile)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath("logo.png");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, because its existence alone decides whether the logo is shown.
    file.close();
    const struct {
        const char* name;
        std::optional<QString> image;
        bool shown;
    } cases[] = {
        {"none", std::nullopt, false},
        {"asset", QStringLiteral("assets/images/logo.png"), true},
        {"existing file", existing, true},
        {"missing file", folder.filePath("missing.png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StaffRollConfig config;
        config.image = c.image;
        config.scale = 1.5;
        config.offset = LogoOffset{12.0, -8.0};
        // Constructed without being pushed: the logo values are ready from the configuration, with
        // no frame or timer needed.
        const StaffRollScreenState staffRoll(context, config);
        EXPECT_EQ(staffRoll.logoShown(), c.shown);
        // A path that is not shown is reported as empty, so the view never tries to load a missing
        // file. The image is dereferenced only in rows that expect a logo, which keeps the row
        // without one valid.
        EXPECT_EQ(staffRoll.logoImage(), c.shown ? *c.image : QString());
        // Scale and offset pass through unchanged, even when no logo is shown.
        EXPECT_EQ(staffRoll.logoScale(), 1.5);
        EXPECT_EQ(staffRoll.logoOffset(), QPointF(12.0, -8.0));
    }
}

TEST_F(StaffRollScreenTest, TheTextsFollowTheLanguageOfTheInterface)
{
    StaffRollConfig config;
    // Each section holds a Japanese title, an English title and one list of names that both
    // languages share.
    config.sections = {{"企画", "Planning", {"A", "B"}}, {"", "Music", {}}};
    // Only the Japanese thank-you texts are set; the English row expects wording that this test
    // does not supply.
    config.thankYouTitleJa = "感謝";
    config.thankYouMessageJa = "遊んでくれてありがとう";
    const struct {
        const char* name;
        std::shared_ptr<const AppLocalizations> texts;
        QStringList titles;
        const char* thankYouTitle;
        const char* thankYouMessage;
        const char* button;
    } cases[] = {
        {"ja",
         std::make_shared<AppLocalizationsJa>(),
         {"企画", ""},
         "感謝",
         "遊んでくれてありがとう",
         "タイトルに戻る"},
        {"en",
         std::make_shared<AppLocalizationsEn>(),
         {"Planning", "Music"},
         "Thank you",
         "Thank you for playing!",
         "Return to Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Swapped before each construction, so each row gets a screen built for its own language.
        context.localizations = c.texts;
        const StaffRollScreenState staffRoll(context, config);
        const QList<StaffRollSection> sections = staffRoll.sections();
        ASSERT_EQ(sections.size(), 2);
        for (qsizetype i = 0; i < sections.size(); ++i)
            EXPECT_EQ(sections[i].title, c.titles[i]);
        EXPECT_EQ(sections[0].names, QStringList({"A", "B"}));
        EXPECT_TRUE(sections[1].names.isEmpty());
        EXPECT_EQ(staffRoll.thankYouTitle(), c.thankYouTitle);
        EXPECT_EQ(staffRoll.thankYouMessage(), c.thankYouMessage);
        EXPECT_EQ(staffRoll.returnLabel(), c.button);
    }
}

// Kana or kanji in the text.
bool writtenInJapanese(const QString& text)
{
    // One matching character is enough, so a line mixing Latin letters and kana counts as
    // Japanese. An empty text gives false.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        // The first range covers hiragana and katakana, the second the common kanji; 感, at 0x611F,
        // falls in the second. Latin letters and ASCII punctuation lie below both.
        return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF);
    });
}

TEST_F(StaffRollScreenTest, TheShippedRollSpeaksTheLanguageOfTheInterfaceThroughout)
{
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        if (japanese)
            context.localizations = std::make_shared<AppLocalizationsJa>();
        else
            context.localizations = std::make_shared<AppLocalizationsEn>();
        // Uses the shipped configuration, so a text left untranslated in the game data fails here.
        const StaffRollScreenState staffRoll(context, game->systemData().staffRollConfig);
        QStringList lines = {staffRoll.thankYouTitle(), staffRoll.thankYouMessage()};
        for (const StaffRollSection& section : staffRoll.sections())
            lines << section.title << section.names;
        // The two thank-you texts are always in the list, so more than two lines proves that the
        // sections contributed something to check.
        ASSERT_GT(lines.size(), 2);
        // Works both ways: in Japanese every line, names included, needs a kana or kanji, and in
        // English no line may have one. An empty line therefore fails the Japanese pass but not
        // the English one.
        for (const QString& line : std::as_const(lines))
            EXPECT_EQ(writtenInJapanese(line), japanese) << line.toStdString();
    }
}

} // namespace
} // namespace velmoria::test

#include "ending_screen_test.moc"
