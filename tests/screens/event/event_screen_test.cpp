/*
 * Plays events through the event screen's state and checks what reaches the running game: stats,
 * flags, variables, time, place, music and completion marks. newGame() makes the game, open()
 * pushes the screen and presents the frame that starts the event, and taps and picks then move the
 * interpreter behind eventProvider() along. Frames and pending work advance only when a test calls
 * presentFrame() or settle(), so the order of these calls decides what has happened at each check.
 * The fixture owns the game and the screens hold only a QPointer to it, which lets a test take the
 * game away with provider.reset(). The tests at the end put the QML view over the same state.
 */
#include "screens/event/event_screen.h"

#include "core/character_manager.h"
#include "core/ending_manager.h"
#include "core/location_manager.h"
#include "core/save_manager.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "models/enum_info.h"
#include "models/errors.h"
#include "screens/screen_fixture.h"
#include "services/asset_preloader.h"
#include "services/storage_service.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlContext>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria::test {
namespace {

using T = TimeOfDay;

// A screen below the event screen (the one that opened it) or above it (the calendar).
class StubScreen final : public ScreenState {
public:
    using ScreenState::ScreenState;
    // An empty address is enough, because no test here loads the view of a stub.
    QUrl view() const override { return {}; }
};

// The event screen over the shipped game, on the stack above the screen that opened it, with a
// running game made as location selection makes it.
class EventScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<StubScreen>(context));
    }

    // The screens go before the game they read, and both before the composition root.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        // A closed event screen may have left a frame callback that moves the time on. It runs
        // here, while the game still exists.
        frames.presentFrame();
        settle();
        provider.reset();
        ScreenTest::TearDown();
    }

    // A new game with Kotori, Shiori and Tsumugi, changed as the case needs.
    GameProvider& newGame(Gender gender, const GameState::Changes& changes,
                          const QStringList& flags = {})
    {
        GameState start = runTask(
            scheduler, game->operations().startNewGame({}, protagonist(gender), Season::spring,
                                                       {"kotori", "shiori", "tsumugi"}));
        start = start.copyWith(changes);
        // copyWith() replaces the whole set, so the additional flags go into a copy of the game's
        // own flags; passing only the new ones would lose the flags a new game starts with.
        OrderedSet<QString> startFlags = start.flags;
        for (const QString& flag : flags)
            startFlags.insert(flag);
        start = start.copyWith({.flags = startFlags});
        // Replaces the game of an earlier case, so references into the old one must not be used
        // after this call.
        provider = runningGame(start);
        announced.clear();
        // Connected once the game is set up, so the list holds only what the test causes. Each
        // signal adds one entry, which makes the size of the list the number of notifications.
        QObject::connect(provider.get(), &GameProvider::changed,
                         [this] { announced << provider->gameState(); });
        return *provider;
    }

    // Pushes the screen and shows its first frame, which starts the event.
    EventScreenState& open(const QString& characterId, const EventDefinition& event,
                           bool skipTimeAdvance = false)
    {
        // The screen gets a guarded pointer and not ownership, so it can notice when the game has
        // gone.
        auto screen = std::make_unique<EventScreenState>(
            context, characterId, event, skipTimeAdvance, QPointer<GameProvider>(provider.get()));
        EventScreenState& opened = *screen;
        navigator.push(std::move(screen));
        frames.presentFrame();
        settle();
        return opened;
    }

    static EventExecutionState state(const EventScreenState& screen)
    {
        return screen.eventProvider()->executionState();
    }

    static QString sceneId(const EventScreenState& screen)
    {
        // Empty as long as no scene has been reached, so comparing ids needs no separate check.
        const auto& scene = screen.eventProvider()->currentScene();
        return scene ? scene->sceneId : QString();
    }

    // Taps through the lines until the one with the id waits.
    void tapUntil(EventScreenState& screen, const QString& id)
    {
        // Taps do not get past a choice, so an id behind one is not reached: the 100 taps run out
        // and the check below fails. An assertion that fails here leaves only this helper, and the
        // calling test goes on.
        for (int taps = 0; taps < 100 && sceneId(screen) != id; ++taps) {
            ASSERT_EQ(state(screen), EventExecutionState::waiting) << sceneId(screen).toStdString();
            screen.onTap();
            settle();
        }
        ASSERT_EQ(sceneId(screen), id);
        ASSERT_EQ(state(screen), EventExecutionState::waiting);
    }

    // Answers the open choice dialog with the choice of that id.
    void pick(EventScreenState& screen, const QString& choiceId)
    {
        ASSERT_EQ(dialogs.openCount(), 1);
        // The dialog answers by position while scripts name their choices by id, so the id is
        // looked up in the pending list. A choice must be pending when this is called.
        const QList<Choice>& choices = *screen.eventProvider()->pendingChoices();
        for (qsizetype i = 0; i < choices.size(); ++i) {
            if (choices[i].choiceId == choiceId) {
                dialogs.openDialogs().first()->choose(int(i));
                // Answering moves the event on and may replace the list, so the loop returns
                // without touching it again.
                settle();
                return;
            }
        }
        FAIL() << "no choice " << choiceId.toStdString();
    }

    // Plays the event as a player would until its screen has closed: a tap on each line, the
    // picks in order on each choice dialog, a frame whenever the screen waits for one. Returns
    // the lines and choices waited on.
    QStringList playToTheEnd(EventScreenState& screen, QStringList picks)
    {
        // Closing the screen may delete it in the middle of the loop. The guard turns null then,
        // and the loop ends just as it does for a screen that is no longer shown.
        const QPointer<EventScreenState> guard(&screen);
        QStringList shown;
        for (int steps = 0; guard && guard->isShown(); ++steps) {
            // An event that waits for something this loop does not supply ends here as a failure
            // instead of hanging the run.
            if (steps > 300) {
                ADD_FAILURE() << "the event never ends";
                break;
            }
            const EventExecutionState now = state(*guard);
            if (now == EventExecutionState::error) {
                ADD_FAILURE() << guard->eventProvider()->errorMessage().toStdString();
                break;
            }
            if (now == EventExecutionState::waiting) {
                shown << sceneId(*guard);
                if (guard->eventProvider()->pendingChoices()) {
                    // The dialog opens only after a frame, so without this one pick() would find
                    // none.
                    frames.presentFrame();
                    settle();
                    if (picks.isEmpty()) {
                        ADD_FAILURE() << "nobody decided " << sceneId(*guard).toStdString();
                        break;
                    }
                    pick(*guard, picks.takeFirst());
                } else {
                    guard->onTap();
                }
            } else {
                // The script is busy or has completed. The frame lets the screen go on, and after
                // completion it is the one that closes it.
                frames.presentFrame();
            }
            settle();
        }
        // Picks left over mean that the event took a route with fewer choices than the case
        // expects.
        EXPECT_TRUE(picks.isEmpty()) << picks.join(", ").toStdString();
        return shown;
    }

    // The id has to be one of the three characters that newGame() starts with.
    std::int64_t stat(const QString& characterId, const QString& name) const
    {
        return provider->gameState().characters.find(characterId)->stats.value(name);
    }

    // The key joins the character's id and the event's id, and event ids here already begin with
    // the character's: "tsumugi" and "tsumugi_festival_night" give
    // "tsumugi_tsumugi_festival_night".
    qsizetype completions(const QString& key) const
    {
        return provider->gameState().completedEvents.count(key);
    }

    // Replaced by each newGame(). A reset in a test plays the part of a game that ends while its
    // screen is still there.
    std::unique_ptr<GameProvider> provider;
    // Every state the game announced, in order.
    QList<GameState> announced;
};

// ---- Shipped events from start to end ----

TEST_F(EventScreenTest, ShippedEventsPlayToTheirEndWithThePicksEndChangesAndOneCompletionMark)
{
    // One event with its starting point, the picks to make and the expected outcome. The deltas
    // are relative, so a case does not depend on the stats a new game starts with.
    struct Case {
        const char* characterId;
        const char* eventId;
        GameState::Changes start;
        QStringList flags;
        QStringList picks;
        // The shown scenes that prove the route taken.
        QStringList passes;
        // Stat changes of the character, by stat.
        StatMap deltas;
        QStringList flagsAfter;
        QString location;
        TimeOfDay timeAfter;
        // A background the interpreter showed on the way.
        QString background;
    };
    const Case cases[] = {
        {"shiori",
         "shiori_rooftop",
         {.currentDay = 3, .currentTime = T::afternoon, .currentLocation = "rooftop"},
         {"shiori_met"},
         {"stay", "yes"},
         {"stay", "s3", "s5"},
         // The picks (8 + 10, 6, 10); the End scene has only a flag.
         {{"affection", 18}, {"intimacy", 6}, {"trust", 10}},
         {"shiori_star_promise", "shiori_rooftop_done"},
         "rooftop",
         // Its own time step to the evening, then the completion's to the night.
         T::night,
         "cg:shiori_rooftop"},
        {"kotori",
         "kotori_stall_plan",
         {.currentDay = 2, .currentTime = T::evening, .currentLocation = "school_classroom"},
         {"kotori_met"},
         {"crepes"},
         {"crepes", "go", "s3", "thanks"},
         // The pick's 5, the End scene's 8.
         {{"affection", 5}, {"intimacy", 8}},
         {"kotori_stall_done"},
         "shopping_street",
         T::night,
         "shopping_street"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId);
        newGame(Gender::female, c.start, c.flags);
        // Taken after the case's own changes and before the event starts, so that the differences
        // below come from the event alone.
        const GameState before = provider->gameState();
        EventScreenState& screen = open(c.characterId, shippedEvent(c.characterId, c.eventId));
        QStringList backgrounds;
        // The event has already started by now, so the list holds only the backgrounds that change
        // from here on, not one set during the start.
        QObject::connect(screen.eventProvider(), &EventProvider::currentBackgroundChanged,
                         [&] { backgrounds << screen.eventProvider()->currentBackgroundText(); });

        const QStringList shown = playToTheEnd(screen, c.picks);
        for (const QString& pass : c.passes)
            EXPECT_TRUE(shown.contains(pass)) << pass.toStdString();
        EXPECT_TRUE(backgrounds.contains(c.background)) << backgrounds.join(", ").toStdString();
        // The screen after the next frame: the time moves on once the event has closed.
        frames.presentFrame();
        settle();

        for (const auto& [name, delta] : c.deltas) {
            EXPECT_EQ(stat(c.characterId, name),
                      before.characters.find(c.characterId)->stats.value(name) + delta)
                << name.toStdString();
        }
        for (const QString& flag : c.flagsAfter)
            EXPECT_TRUE(provider->gameState().flags.contains(flag)) << flag.toStdString();
        EXPECT_EQ(completions(QStringLiteral("%1_%2").arg(c.characterId, c.eventId)), 1);
        // The kotori case begins in "school_classroom" and ends in "shopping_street", so the place
        // is proof that the script's move reached the game; the shiori case stays on the rooftop.
        EXPECT_EQ(provider->gameState().currentLocation, c.location);
        EXPECT_EQ(provider->gameState().currentTime, c.timeAfter);
        EXPECT_EQ(navigator.depth(), 1);
    }
    // The loop leaves the last case's game in place, so this reads the variable set by the
    // "crepes" pick.
    EXPECT_EQ(provider->gameState().variables.value("festival_stall"), Json("crepes"));
}

// ---- Completion ----

TEST_F(EventScreenTest, CompletionMarksAndAdvancesTimeAsTheTimeSkipAndEndingSay)
{
    // Tsumugi's festival night with a heroine: five lines, no choice, an End flag.
    struct Case {
        // Decides the starting time: an event played in the early morning counts as automatic, one
        // in the afternoon does not.
        bool automatic;
        bool skip;
        bool ending;
        // The time of day when the screen closes and one frame later.
        TimeOfDay atClose;
        TimeOfDay afterFrame;
    };
    // All eight combinations. An automatic event moves from early morning to morning before the
    // screen closes, ending or not, unless the skip is set. Any other event moves on one frame
    // after the close, from afternoon to evening, and only with neither skip nor ending: the fifth
    // row is the only one whose two times differ.
    const Case cases[] = {
        {true, false, false, T::morning, T::morning},
        {true, true, false, T::earlyMorning, T::earlyMorning},
        {true, false, true, T::morning, T::morning},
        {true, true, true, T::earlyMorning, T::earlyMorning},
        {false, false, false, T::afternoon, T::evening},
        {false, true, false, T::afternoon, T::afternoon},
        {false, false, true, T::afternoon, T::afternoon},
        {false, true, true, T::afternoon, T::afternoon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.automatic ? "automatic" : "not automatic") << (c.skip ? ", skip" : "")
                     << (c.ending ? ", ending" : ""));
        newGame(Gender::female, {.currentDay = 7,
                                 .currentTime = c.automatic ? T::earlyMorning : T::afternoon,
                                 .currentLocation = "shrine"});
        // A copy of the shipped event, so the ending flag can change for each case while the
        // script stays the same.
        EventDefinition event = shippedEvent("tsumugi", "tsumugi_festival_night");
        event.isEndingEvent = c.ending;
        EventScreenState& screen = open("tsumugi", event, c.skip);
        tapUntil(screen, "s4");
        screen.onTap();
        settle();
        ASSERT_EQ(state(screen), EventExecutionState::completed);

        // Nothing before the frame; then the End batch and the advance before the close.
        std::optional<TimeOfDay> atClose;
        // Records the time at the very moment the screen closes, which a check after the frame
        // could not tell apart from later. If the screen does not close in that frame, the
        // optional stays empty.
        QObject::connect(&screen, &ScreenState::isShownChanged,
                         [&] { atClose = provider->gameState().currentTime; });
        // Drops what the lines themselves announced, so that the count below covers only the
        // completion.
        announced.clear();
        // The script has completed, but the screen is still on the stack: the completion work
        // waits for the next frame.
        EXPECT_EQ(navigator.depth(), 2);
        frames.presentFrame();
        ASSERT_TRUE(atClose);
        EXPECT_EQ(*atClose, c.atClose);
        // The End batch, and the advance when it comes before the close.
        EXPECT_EQ(announced.size(), c.automatic && !c.skip ? 2 : 1);
        EXPECT_EQ(navigator.depth(), 1);
        frames.presentFrame();
        settle();
        EXPECT_EQ(provider->gameState().currentTime, c.afterFrame);
        EXPECT_TRUE(provider->gameState().flags.contains("tsumugi_festival_done"));
        // An ending event applies its End flag like the others but gets no completion mark.
        EXPECT_EQ(completions("tsumugi_tsumugi_festival_night"), c.ending ? 0 : 1);
    }
}

TEST_F(EventScreenTest, ClosingFromTheErrorPageOrByBackLeavesTheEventUnfinished)
{
    // Two ways out that do not complete the event: the back request, and the error page with its
    // own button.
    const std::function<void(EventScreenState&)> closes[] = {
        [](EventScreenState& screen) { screen.handleBackRequest(); },
        [](EventScreenState& screen) {
            screen.eventProvider()->setError(QStringLiteral("Exception: broken"));
            EXPECT_TRUE(screen.errorShown());
            EXPECT_EQ(screen.errorText(), "Exception: broken");
            screen.leaveErrorPage();
        },
    };
    for (const auto& close : closes) {
        newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
        EventScreenState& screen =
            open("tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"));
        // The event is on its last line here, one tap short of completing, so the End changes are
        // as close as they can be without being due.
        tapUntil(screen, "s4");
        const GameState before = provider->gameState();
        close(screen);
        settle();
        EXPECT_EQ(navigator.depth(), 1);
        frames.presentFrame();
        settle();
        // Compares the whole state after one more frame, so an End flag, a completion mark or a
        // late time step would all show up.
        EXPECT_EQ(provider->gameState(), before);
        EXPECT_EQ(completions("tsumugi_tsumugi_festival_night"), 0);
    }
}

TEST_F(EventScreenTest, AnEventCompletedUnderTheCalendarClosesItselfOnlyOnceUncovered)
{
    newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
    EventScreenState& screen = open("tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"));
    // The reference is not enough for the check at the end, since the screen may be deleted once
    // it has closed.
    const QPointer<EventScreenState> event(&screen);
    tapUntil(screen, "s4");
    screen.onTap();
    settle();
    ASSERT_EQ(state(screen), EventExecutionState::completed);

    // A day change mid-event opened the calendar above it.
    auto calendar = std::make_unique<StubScreen>(context);
    const QPointer<ScreenState> calendarScreen(calendar.get());
    navigator.push(std::move(calendar));
    frames.presentFrame();
    settle();
    // The mark is set although another screen is on top. Only the close waits, because closing now
    // would have to remove a screen from below the calendar.
    EXPECT_EQ(completions("tsumugi_tsumugi_festival_night"), 1);
    ASSERT_EQ(navigator.depth(), 3);
    EXPECT_EQ(navigator.topScreen(), calendarScreen);
    // Further frames change nothing while the calendar is up: the time step belongs to the close
    // and has to wait with it.
    frames.presentFrame();
    EXPECT_EQ(provider->gameState().currentTime, T::afternoon);

    // The calendar closes; then the event screen, and then the time moves on.
    navigator.pop();
    // One pop takes the depth from 3 to 1: uncovering the completed event screen makes it close
    // itself without waiting for a frame.
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_FALSE(event && event->isShown());
    // The close alone does not move the time; that is left to the frame after it, which turns
    // afternoon into evening.
    EXPECT_EQ(provider->gameState().currentTime, T::afternoon);
    frames.presentFrame();
    EXPECT_EQ(provider->gameState().currentTime, T::evening);
}

TEST_F(EventScreenTest, TheAdvanceAfterTheCloseOutlivesTheScreenAndSkipsAGameThatHasGone)
{
    // The same close twice, once with the game still running in the next frame and once with the
    // game destroyed in between.
    for (const bool gameGoes : {false, true}) {
        SCOPED_TRACE(gameGoes ? "return to the title in that frame" : "game stays");
        newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
        EventScreenState& screen =
            open("tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"));
        tapUntil(screen, "s4");
        screen.onTap();
        settle();
        // Tells later whether the screen has really been deleted, which the depth of the stack
        // alone would not show.
        const QPointer<EventScreenState> closed(&screen);
        frames.presentFrame();
        ASSERT_EQ(navigator.depth(), 1);
        // The closed screen is released before the frame comes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(closed);
        if (gameGoes)
            provider.reset();
        // The callback is still registered although its screen is gone, so it must not rely on the
        // screen. It also has to check for the game: in the second pass there is nothing left to
        // advance.
        ASSERT_EQ(frames.pending(), 1u);
        frames.presentFrame();
        if (!gameGoes) {
            EXPECT_EQ(provider->gameState().currentTime, T::evening);
        }
    }
}

// ---- Taps and choices ----

TEST_F(EventScreenTest, TwoTapsInOneFrameApplyALinesChangesOnceInOneNotification)
{
    // A heroine's festival night: the "friends" line gives 10 intimacy when it is left. Its voice
    // is still playing, so leaving the line waits for the voice's fade-out before the next shows.
    newGame(Gender::female, {.currentDay = 7, .currentTime = T::evening});
    EventScreenState& screen = open("tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"));
    tapUntil(screen, "friends");
    // Started only now, on the line about to be left. A voice begun earlier would already have
    // been stopped by the taps on the way here.
    runTask(scheduler, game->audioService().playVoice(QStringLiteral("assets/se/chime.mp3"),
                                                      std::nullopt, 0.0, 0.2));
    const std::int64_t intimacy = stat("tsumugi", "intimacy");
    announced.clear();

    // Nothing settles between the two taps, so the second one arrives while the first is still
    // leaving the line.
    screen.onTap();
    EXPECT_EQ(state(screen), EventExecutionState::executing);
    EXPECT_EQ(sceneId(screen), "friends");
    screen.onTap();
    settle();

    EXPECT_EQ(stat("tsumugi", "intimacy"), intimacy + 10);
    // The 10 intimacy could also have arrived in several steps. One entry shows that the line's
    // changes were made as a single update.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first().characters.find("tsumugi")->stats.value("intimacy"), intimacy + 10);
    // The second tap did not leave the next line either.
    EXPECT_EQ(sceneId(screen), "s4");
    EXPECT_EQ(state(screen), EventExecutionState::waiting);
}

TEST_F(EventScreenTest, TapsDoNothingWhileAChoiceIsOfferedAndThePickAppliesItsChangesOnce)
{
    newGame(Gender::male, {.currentDay = 3, .currentTime = T::afternoon}, {"shiori_met"});
    EventScreenState& screen = open("shiori", shippedEvent("shiori", "shiori_rooftop"));
    // On a choice the interpreter waits just as on a line, so tapUntil() can stop here. What
    // differs is the list of pending choices.
    tapUntil(screen, "ask");
    ASSERT_TRUE(screen.eventProvider()->pendingChoices());
    // The screen already reports the dialog as showing although the service has none open yet. The
    // flag covers the gap until the frame, in which a tap must not slip through.
    EXPECT_TRUE(screen.isChoiceDialogShowing());
    // The dialog comes after the frame.
    EXPECT_EQ(dialogs.openCount(), 0);
    const GameState before = provider->gameState();
    // A tap here would leave the scene without an answer, so neither the scene nor the game may
    // change.
    screen.onTap();
    settle();
    EXPECT_EQ(sceneId(screen), "ask");
    EXPECT_EQ(provider->gameState(), before);

    frames.presentFrame();
    settle();
    ASSERT_EQ(dialogs.openCount(), 1);
    DialogRoute& dialog = *dialogs.openDialogs().first();
    EXPECT_TRUE(dialog.isChoice());
    EXPECT_EQ(dialog.title(), "Please select");
    EXPECT_EQ(dialog.choices(),
              (QStringList{"\"I'll stay.\"", "\"Sorry, I have something to do...\""}));
    // A tap outside and Escape do nothing.
    dialog.dismiss();
    EXPECT_EQ(dialogs.openCount(), 1);

    announced.clear();
    pick(screen, "stay");
    EXPECT_FALSE(screen.isChoiceDialogShowing());
    EXPECT_EQ(sceneId(screen), "stay");
    // Both stats of the pick, 8 affection and 6 intimacy, arrive in one notification.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(stat("shiori", "affection"),
              before.characters.find("shiori")->stats.value("affection") + 8);
    EXPECT_EQ(stat("shiori", "intimacy"),
              before.characters.find("shiori")->stats.value("intimacy") + 6);
}

TEST_F(EventScreenTest, AnOpenChoiceDialogGoesWithItsScreenAndALateAnswerIsIgnored)
{
    for (const bool viaErrorPage : {false, true}) {
        SCOPED_TRACE(viaErrorPage ? "error page" : "back request");
        newGame(Gender::male, {.currentDay = 3, .currentTime = T::afternoon}, {"shiori_met"});
        EventScreenState& screen = open("shiori", shippedEvent("shiori", "shiori_rooftop"));
        tapUntil(screen, "ask");
        frames.presentFrame();
        settle();
        ASSERT_EQ(dialogs.openCount(), 1);
        // The route may be deleted when it closes, so the late answer below is given only if it
        // still exists.
        const QPointer<DialogRoute> dialog = dialogs.openDialogs().first();
        // The pick "stay" would add 8 affection and 6 intimacy, so an answer that got through
        // after the close would show as a difference from this state.
        const GameState before = provider->gameState();

        if (viaErrorPage) {
            screen.eventProvider()->setError(QStringLiteral("Exception: broken"));
            // The error page leaves an open dialog answerable until the screen closes.
            EXPECT_EQ(dialogs.openCount(), 1);
            screen.leaveErrorPage();
        } else {
            screen.handleBackRequest();
        }
        settle();
        EXPECT_EQ(navigator.depth(), 1);
        EXPECT_EQ(dialogs.openCount(), 0);
        // A late answer reaches nothing.
        if (dialog)
            dialog->choose(0);
        settle();
        EXPECT_EQ(provider->gameState(), before);
    }
}

// ---- The two callbacks ----

TEST_F(EventScreenTest, AScriptsMoveChangesTheMusicOnlyWhenItCameFromTheLocation)
{
    // The starting music belongs either to the place or to a character. Moving to the shopping
    // street replaces the place's music with the town's, while a character's music plays on.
    const struct {
        BgmSource source;
        QString musicAfter;
        bool townPlayed;
    } cases[] = {
        {BgmSource::location, "assets/bgm/town.mp3", true},
        {BgmSource::character, "assets/bgm/kotori.mp3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(enumName(c.source).toStdString());
        newGame(Gender::female,
                {.currentDay = 2,
                 .currentTime = T::evening,
                 .currentLocation = "school_classroom",
                 .currentBgmSource = c.source,
                 .currentBgm = c.source == BgmSource::location ? "assets/bgm/school.mp3"
                                                               : "assets/bgm/kotori.mp3"},
                {"kotori_met"});
        // Making the game may already have used the player. Cleared here, the trace holds only the
        // calls the event causes.
        audioPlugin.clearCalls();
        EventScreenState& screen = open("kotori", shippedEvent("kotori", "kotori_stall_plan"));
        tapUntil(screen, "vote");
        frames.presentFrame();
        settle();
        pick(screen, "crepes");
        tapUntil(screen, "s3");
        EXPECT_EQ(provider->gameState().currentLocation, "shopping_street");
        EXPECT_EQ(provider->gameState().currentBgm, c.musicAfter);
        EXPECT_EQ(provider->gameState().currentBgmSource, c.source);
        // Expected in both cases: the move cancels the batting whatever the source of the music
        // is.
        EXPECT_TRUE(provider->battingCancelled());
        // The state could name the new track without the player having been told. The trace shows
        // whether it really was.
        EXPECT_EQ(audioPlugin.trace("bgm_player").join(u' ').contains("town.mp3"), c.townPlayed)
            << audioPlugin.trace("bgm_player").join(u' ').toStdString();
        // The interpreter goes on from the game's state.
        EXPECT_EQ(screen.eventProvider()->gameState()->currentLocation, "shopping_street");
    }
}

TEST_F(EventScreenTest, AMoveToAnUnknownLocationChangesNothing)
{
    newGame(Gender::female, {.currentLocation = "school_classroom",
                             .currentBgmSource = BgmSource::location,
                             .currentBgm = "assets/bgm/school.mp3"});
    const GameState before = provider->gameState();
    // Called without a screen, since the function works on the game and the location manager
    // alone. An unknown place gives an empty result, and the game announces nothing.
    EXPECT_EQ(EventScreenState::applyLocationChange(
                  *provider, *game->operations().locationManager(), "nowhere"),
              std::nullopt);
    EXPECT_EQ(provider->gameState(), before);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(provider->battingCancelled());
}

TEST_F(EventScreenTest, TheTimeStepOfAScriptAdvancesTheGameAndTheInterpreterFollows)
{
    newGame(Gender::male, {.currentDay = 3, .currentTime = T::afternoon}, {"shiori_met"});
    EventScreenState& screen = open("shiori", shippedEvent("shiori", "shiori_rooftop"));
    tapUntil(screen, "ask");
    frames.presentFrame();
    settle();
    pick(screen, "stay");
    // The script's time step lies between "stay" and "s3", so the evening has to be there as soon
    // as "s3" waits.
    tapUntil(screen, "s3");
    EXPECT_EQ(provider->gameState().currentTime, T::evening);
    // The interpreter keeps a game state of its own to read from, so the step has to arrive there
    // as well as in the running game.
    EXPECT_EQ(screen.eventProvider()->gameState()->currentTime, T::evening);
    EXPECT_TRUE(screen.eventProvider()->isCgMode());
}

// ---- How the changes reach the game ----

TEST_F(EventScreenTest, EachKindOfChangeReachesTheGameAsOneBatch)
{
    const auto scene = [](const char* json) {
        return Scene::fromJson(json::parseObject(json), QLocale(QLocale::English));
    };
    // Flag "b" is both set and unset, so the outcome depends on the order of the two. "trust" goes
    // to shiori while the event belongs to kotori, which shows that changes for other characters
    // reach those characters.
    const std::shared_ptr<const Scene> line = scene(R"({"scene_id": "l", "type": "dialogue",
        "text_en": "x", "flags_set": ["a", "b"], "flags_unset": ["b"], "variables": {"v": 1},
        "stat_changes": {"affection": 30, "intimacy": 30}, "stat_changes_for": {"shiori":
        {"trust": 4}}, "relationship": "bestFriend"})");
    const std::shared_ptr<const Scene> move = scene(R"({"scene_id": "m",
        "type": "location_change", "location": "park", "flags_set": ["moved"]})");
    const std::shared_ptr<const Scene> choice = scene(R"({"scene_id": "c", "type": "choice",
        "text_en": "?", "choices": [{"choice_id": "a", "text_en": "A"}]})");
    // "soulmate" is not a relationship the game knows, so applying it throws. Flag and stat come
    // before it in the order of application and are in place by then.
    const std::shared_ptr<const Scene> failing = scene(R"({"scene_id": "f", "type": "dialogue",
        "text_en": "x", "flags_set": ["kept"], "stat_changes": {"affection": 3},
        "relationship": "soulmate"})");
    // Takes the state as an argument, unlike the fixture's stat(), so that the states before and
    // after can be compared.
    const auto stat = [](const GameState& s, const char* character, const char* name) {
        return s.characters.find(character)->stats.value(name);
    };

    // The work of each case is a function that looks up the provider when it runs. The table can
    // therefore be built before newGame() has made the game for that case.
    struct Case {
        const char* name;
        std::function<void()> apply;
        bool fails;
        int notifications;
        std::function<void(const GameState& before, const GameState& after)> check;
    };
    const Case cases[] = {
        {"a line's six parts",
         [&] { EventScreenState::applySceneStateChanges(*provider, "kotori", *line); }, false, 1,
         [&](const GameState& before, const GameState& after) {
             EXPECT_TRUE(after.flags.contains("a"));
             // Unset after set.
             EXPECT_FALSE(after.flags.contains("b"));
             EXPECT_EQ(after.variables.value("v"), Json(1));
             EXPECT_EQ(stat(after, "kotori", "affection"),
                       stat(before, "kotori", "affection") + 30);
             EXPECT_EQ(stat(after, "shiori", "trust"), stat(before, "shiori", "trust") + 4);
             // The relationship comes last: the stats' own relationship does not override it.
             EXPECT_EQ(after.characters.find("kotori")->relationship, Relationship::bestFriend);
         }},
        {"a location change's scene part also cancels the batting",
         [&] { EventScreenState::applySceneStateChanges(*provider, "kotori", *move); }, false, 1,
         [&](const GameState&, const GameState& after) {
             EXPECT_TRUE(after.flags.contains("moved"));
             EXPECT_TRUE(provider->battingCancelled());
         }},
        {"a choice scene carries none",
         [&] { EventScreenState::applySceneStateChanges(*provider, "kotori", *choice); }, false, 0,
         [](const GameState& before, const GameState& after) { EXPECT_EQ(after, before); }},
        {"a pick, stats first",
         [&] {
             SceneStateChanges changes;
             changes.statChanges = StatChanges{{"affection", 30}, {"intimacy", 30}};
             changes.flagsSet = QStringList{"picked"};
             changes.relationship = "bestFriend";
             EventScreenState::applyChoiceChanges(*provider, "kotori", changes);
         },
         false, 1,
         [&](const GameState& before, const GameState& after) {
             EXPECT_TRUE(after.flags.contains("picked"));
             EXPECT_EQ(stat(after, "kotori", "affection"),
                       stat(before, "kotori", "affection") + 30);
             EXPECT_EQ(after.characters.find("kotori")->relationship, Relationship::bestFriend);
         }},
        {"a pick without changes",
         [&] { EventScreenState::applyChoiceChanges(*provider, "kotori", {}); }, false, 0,
         [](const GameState& before, const GameState& after) { EXPECT_EQ(after, before); }},
        {"a failure keeps what came before it",
         [&] { EventScreenState::applySceneStateChanges(*provider, "kotori", *failing); }, true, 1,
         [&](const GameState& before, const GameState& after) {
             EXPECT_TRUE(after.flags.contains("kept"));
             EXPECT_EQ(stat(after, "kotori", "affection"), stat(before, "kotori", "affection") + 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so flags and stats of one case cannot satisfy the checks of
        // the next.
        newGame(Gender::female, {});
        const GameState before = provider->gameState();
        if (c.fails)
            EXPECT_THROW(c.apply(), VelmoriaException);
        else
            c.apply();
        // The failing case expects one notification as well: what was applied before the exception
        // is still announced.
        EXPECT_EQ(announced.size(), c.notifications);
        c.check(before, provider->gameState());
    }
}

// ---- Failures ----

TEST_F(EventScreenTest, TheScreensOwnFailuresShowTheirPrefixOnTheErrorPage)
{
    // Each case breaks a different step, and the prefix names that step on the error page.
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString prefix;
    };
    // Filled in by the case's function through its captured reference, because the cases open
    // their screens in different ways.
    EventScreenState* screen = nullptr;
    const Case cases[] = {
        {"start: the opener let the game go",
         [&] {
             // Built by hand because the game has to go between the push and the frame that starts
             // the event; open() does both in one call.
             auto made = std::make_unique<EventScreenState>(
                 context, "tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"), false,
                 QPointer<GameProvider>(provider.get()));
             screen = made.get();
             navigator.push(std::move(made));
             provider.reset();
             frames.presentFrame();
             settle();
         },
         "イベント開始でエラーが発生しました:\nException: "},
        {"tap",
         [&] {
             screen = &open("tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"));
             // The event has started normally and waits on a line, so the failure belongs to the
             // tap and not to the start.
             provider.reset();
             screen->onTap();
             settle();
         },
         "タップ処理でエラーが発生しました:\nException: "},
        {"completion: the game does not know the event",
         [&] {
             // Only the id changes, so the script plays to its end as usual. The failure comes
             // when the completion is to be marked under an id the game does not have.
             EventDefinition renamed = shippedEvent("tsumugi", "tsumugi_festival_night");
             renamed.id = QStringLiteral("tsumugi_unknown");
             screen = &open("tsumugi", renamed);
             tapUntil(*screen, "s4");
             screen->onTap();
             settle();
             frames.presentFrame();
             settle();
             // The End flag applied before the failing mark stays.
             EXPECT_TRUE(provider->gameState().flags.contains("tsumugi_festival_done"));
         },
         "イベント完了処理でエラーが発生しました:\nException: Event not found: tsumugi_unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
        c.fail();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->errorShown());
        EXPECT_FALSE(screen->sceneShown());
        EXPECT_TRUE(screen->errorText().startsWith(c.prefix)) << screen->errorText().toStdString();
        EXPECT_EQ(screen->errorHeading(), "エラーが発生しました");
        EXPECT_EQ(screen->backLabel(), "Back");
        // An error does not close the screen: it stays above its opener until the player leaves
        // the error page.
        EXPECT_EQ(navigator.depth(), 2);
        screen->leaveErrorPage();
        settle();
        EXPECT_EQ(navigator.depth(), 1);
        // A case that failed to set its screen would otherwise go on with the closed one of the
        // case before, instead of stopping at the assertion.
        screen = nullptr;
    }
}

TEST_F(EventScreenTest, APickAfterTheGameHasGoneShowsTheChoicePrefix)
{
    newGame(Gender::male, {.currentDay = 3, .currentTime = T::afternoon}, {"shiori_met"});
    EventScreenState& screen = open("shiori", shippedEvent("shiori", "shiori_rooftop"));
    tapUntil(screen, "ask");
    frames.presentFrame();
    settle();
    // The dialog stays open without the game. pick() reads the choices from the screen's own
    // provider, so the answer still gets through and fails only when its changes are to be
    // applied.
    provider.reset();
    pick(screen, "stay");
    EXPECT_TRUE(screen.errorShown());
    EXPECT_EQ(screen.errorText(),
              "選択肢処理でエラーが発生しました:\nException: The running game has gone");
}

TEST_F(EventScreenTest, TheSpinnerShowsUntilTheScriptRunsAndTheErrorPageWithoutAMessageSaysSo)
{
    newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
    // Not opened through open(), which would present the first frame and so end the state this
    // test wants to see.
    auto made = std::make_unique<EventScreenState>(
        context, "tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"), false,
        QPointer<GameProvider>(provider.get()));
    EventScreenState& screen = *made;
    navigator.push(std::move(made));
    EXPECT_TRUE(screen.spinnerShown());
    EXPECT_EQ(screen.executionState(), "idle");
    frames.presentFrame();
    settle();
    EXPECT_TRUE(screen.sceneShown());
    EXPECT_EQ(screen.executionState(), "waiting");
    // An error with an empty message still counts as an error, and a fixed text takes the place of
    // the message.
    screen.eventProvider()->setError({});
    EXPECT_TRUE(screen.errorShown());
    EXPECT_EQ(screen.errorText(), "Unknown error");
}

TEST_F(EventScreenTest, TheViewShowsTheSpinnerTheSceneAndTheErrorPageWithoutWarnings)
{
    newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
    auto made = std::make_unique<EventScreenState>(
        context, "tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"), false,
        QPointer<GameProvider>(provider.get()));
    EventScreenState& screen = *made;
    navigator.push(std::move(made));
    // Kept, as the page that shows a route keeps it through its leaving transition.
    PageRoute* route = screen.route();
    route->retain();
    // Outlives the view that draws from it.
    ImageCache images;
    // In an optional, so that the view can be destroyed by hand before the route is released,
    // while the image cache above still exists.
    std::optional<QmlHarness> view(std::in_place, QSize(1280, 720));
    QmlHarness& harness = *view;
    FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
        return game->assetPreloader().getFileImage(path);
    });
    harness.engine().rootContext()->setContextProperty("screenState", &screen);
    ASSERT_NE(harness.loadSnippet("import Velmoria\nEventScreen { state: screenState }\n"), nullptr)
        << harness.warningText().toStdString();
    // An item that does not exist counts as not shown, so the checks hold whether the view hides a
    // part or does not create it at all.
    const auto shown = [&](const char* name) {
        const QQuickItem* item = findItem(harness.root(), QString::fromLatin1(name));
        return item != nullptr && item->isVisible();
    };
    // Settles the view alone. No frame has been presented, so the event has not started and the
    // spinner must be up.
    harness.settle();
    EXPECT_TRUE(shown("eventSpinner"));
    EXPECT_FALSE(shown("sceneView"));

    frames.presentFrame();
    settle();
    harness.settle();
    EXPECT_FALSE(shown("eventSpinner"));
    EXPECT_TRUE(shown("sceneView"));

    // A message with markup shows as written.
    screen.eventProvider()->setError(QStringLiteral("<b>x</b>"));
    harness.settle();
    EXPECT_FALSE(shown("sceneView"));
    const QQuickItem* message = findItem(harness.root(), "eventErrorText");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text"), "<b>x</b>");
    EXPECT_EQ(message->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(findItem(harness.root(), "eventErrorHeading")->property("text"),
              "エラーが発生しました");
    QQuickItem* back = findItem(harness.root(), "eventErrorBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->property("text"), "Back");
    // Goes through the button as a player would, which also checks that the view is connected to
    // the state and not only that it draws it.
    tap(*back);
    settle();
    EXPECT_EQ(navigator.depth(), 1);
    // Read while the view still exists, but after the error page has closed its screen, so
    // warnings caused by the removal count too.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
    // The view first, then the route it shows: the other way round, bindings could still read the
    // screen's state after the route was let go.
    view.reset();
    route->release();
}

// The page of a removed screen stays up through its leaving fade: the scene it shows goes away
// before the layers it draws from, whether the event had finished or was left on a line.
TEST_F(EventScreenTest, TheSceneGoesWithoutWarningsWhenItsScreenIsRemoved)
{
    const struct {
        const char* name;
        bool finished;
    } cases[] = {{"left on a line", false}, {"finished", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newGame(Gender::female, {.currentDay = 7, .currentTime = T::afternoon});
        auto made = std::make_unique<EventScreenState>(
            context, "tsumugi", shippedEvent("tsumugi", "tsumugi_festival_night"), false,
            QPointer<GameProvider>(provider.get()));
        EventScreenState& screen = *made;
        navigator.push(std::move(made));
        PageRoute* route = screen.route();
        // Keeps the route beyond its removal from the stack, as the page does during its fade.
        // Without it the view could lose its state before the checks below.
        route->retain();
        ImageCache images;
        std::optional<QmlHarness> view(std::in_place, QSize(1280, 720));
        QmlHarness& harness = *view;
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
        harness.engine().rootContext()->setContextProperty("screenState", &screen);
        ASSERT_NE(harness.loadSnippet("import Velmoria\nEventScreen { state: screenState }\n"),
                  nullptr)
            << harness.warningText().toStdString();
        frames.presentFrame();
        settle();
        harness.settle();
        ASSERT_NE(findItem(harness.root(), "sceneView"), nullptr);

        if (c.finished) {
            // Stops as soon as the script no longer waits, which is so after the last line. The
            // limit of 200 ends the loop if that does not come.
            for (int taps = 0; taps < 200 && state(screen) == EventExecutionState::waiting;
                 ++taps) {
                if (screen.eventProvider()->pendingChoices())
                    dialogs.openDialogs().last()->choose(0);
                else
                    screen.onTap();
                settle();
                // The view has to follow every scene, so that it is really showing the last one
                // when the screen goes.
                harness.settle();
            }
            // Completion closes the screen in the next frame, so here the screen removes itself;
            // in the other case the navigator takes it away in the middle of a line.
            frames.presentFrame();
            settle();
        } else {
            navigator.pop();
            settle();
        }
        harness.settle();
        EXPECT_EQ(navigator.depth(), 1);
        const QQuickItem* scene = findItem(harness.root(), "sceneView");
        // The view may have dropped the scene or only hidden it. What counts is that it no longer
        // draws from layers that are going away.
        EXPECT_TRUE(scene == nullptr || !scene->isVisible());
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
        view.reset();
        route->release();
        // The game goes last, after the view and the route whose screen refers to it. The next
        // pass makes its own.
        provider.reset();
    }
}

} // namespace
} // namespace velmoria::test
