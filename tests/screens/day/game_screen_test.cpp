#include "screens/day/game_screen.h"

#include "async/run_detached.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "helpers/test_paths.h"
#include "models/enum_info.h"
#include "screens/day/calendar_screen.h"
#include "screens/event/event_screen.h"
#include "screens/in_game_fixture.h"
#include "screens/locations/location_selection_screen.h"
#include "screens/screen_fixture.h"
#include "widgets/save_name_field.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

namespace velmoria::test {
namespace {

using T = TimeOfDay;

// ---- The hub over the shipped game ----

// The hub above a stand-in for the title, over the shipped game; frames only on demand.
class GameScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<StandInScreen>(context));
    }

    // Closes the screens while the fixture is still whole. The frame after the pop runs off
    // callbacks the hub had queued, before the base class takes down what they may use.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
        ScreenTest::TearDown();
    }

    // Starts a real game through the operations and then lays the changes over it. Without changes
    // the game keeps its opening time, at which the hub owes a calendar; most tests set another
    // time to get past that.
    GameState newGame(const GameState::Changes& changes = {}, const QStringList& flags = {})
    {
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                               Season::spring, {"kotori"}));
        start = start.copyWith(changes);
        // copyWith takes a whole set, so the game's own flags are copied first and the extra ones
        // added to them.
        OrderedSet<QString> withFlags = start.flags;
        for (const QString& flag : flags)
            withFlags.insert(flag);
        return start.copyWith({.flags = withFlags});
    }

    // Presents no frame, so on return the hub has been inserted but has not acted on its first
    // decision. Tests rely on this gap to change something in between.
    GameScreenState& openHub(const GameState& state)
    {
        auto screen = std::make_unique<GameScreenState>(context, state);
        hub = screen.get();
        navigator.push(std::move(screen));
        settle();
        return *hub;
    }

    // The frame, and what it set going.
    void frame()
    {
        frames.presentFrame();
        settle();
    }

    // Looks through the whole stack and not just the top, so a screen covered by another still
    // counts. The name must include the namespace, as Qt's meta-object spells it; a route without
    // a screen adds 0.
    int onStack(const char* className) const
    {
        int count = 0;
        for (PageRoute* route : navigator.routes())
            count += route->screen() && route->screen()->inherits(className);
        return count;
    }
    int selections() const { return onStack("velmoria::LocationSelectionScreenState"); }
    int calendars() const { return onStack("velmoria::CalendarScreenState"); }

    // Usable only while the hub and its game exist; after popping the hub, check the pointer
    // instead. The reference follows the live state, so copy a value that is to be compared later.
    const GameState& state() const { return hub->game()->gameState(); }

    // Presses the button at that index of the top dialog.
    void press(int button)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
        // the dialog unanswered.
        ASSERT_GE(dialogs.openCount(), 1);
        dialogs.openDialogs().last()->press(button);
        settle();
    }

    // Opens the menu and picks the entry.
    void pickFromMenu(GameScreenState::MenuEntry entry)
    {
        // Started without waiting for its end, because the sheet it opens has to be answered by
        // the press below.
        runDetached(hub->showMenu(), QStringLiteral("menu"));
        settle();
        ASSERT_GE(dialogs.openCount(), 1);
        ASSERT_TRUE(dialogs.openDialogs().last()->isSheet());
        // The enum's values serve as button indexes, so the entries of MenuEntry and the buttons
        // on the sheet must keep the same order.
        press(int(entry));
    }

    std::optional<SaveData> slot(std::int64_t number)
    {
        // Reads the slot from storage, so a check on it covers what was written and not what the
        // hub holds in memory.
        return runTask(scheduler, game->storageService().loadSaveData(number));
    }

    QPointer<GameScreenState> hub;
};

TEST_F(GameScreenTest, AGameStartingAtACalendarTimeShowsTheCalendarBeforeLocationSelection)
{
    GameScreenState& screen = openHub(newGame());
    ASSERT_TRUE(screen.game()->shouldShowCalendar());
    EXPECT_EQ(calendars(), 0) << "nothing opens inside the first build";
    frame();
    ASSERT_NE(top<CalendarScreenState>(), nullptr);
    EXPECT_EQ(top<CalendarScreenState>()->game(), screen.game());
    EXPECT_EQ(selections(), 0);
    // Further frames give a location selection opened too early the chance to show itself.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(selections(), 0) << "location selection waits for the calendar";

    top<CalendarScreenState>()->closeSelf();
    settle();
    frame();
    ASSERT_NE(top<LocationSelectionScreenState>(), nullptr);
    EXPECT_EQ(top<LocationSelectionScreenState>()->game(), screen.game());
    // The hub counts as navigating for as long as the screen it opened stays up, which keeps it
    // from opening another.
    EXPECT_TRUE(screen.navigating());
    EXPECT_EQ(calendars(), 0);
}

TEST_F(GameScreenTest, TheEndingDayOpensLocationSelectionUntilItsOpeningHasPlayed)
{
    const std::int64_t ending = game->systemData().gameConfig.endingDay;
    // With no selections left, an ordinary day would jump to its end. The ending day has to open
    // location selection all the same, until the flag used below is set.
    openHub(newGame(
        {.currentDay = ending, .currentTime = T::morning, .locationSelectionsRemainingToday = 0}));
    frame();
    EXPECT_EQ(selections(), 1);

    navigator.popToFirst();
    settle();
    openHub(newGame(
        {.currentDay = ending, .currentTime = T::morning, .locationSelectionsRemainingToday = 0},
        {"ending_opening_completed"}));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(selections(), 0);
    EXPECT_EQ(navigator.topScreen(), hub.data());
    // Once the flag is set, the hub neither opens a screen nor moves the time, although no
    // selection is left.
    EXPECT_EQ(state().currentTime, T::morning);
}

TEST_F(GameScreenTest, WithNoSelectionLeftTheHubJumpsOnceAndLetsLocationSelectionEndTheDay)
{
    openHub(newGame({.currentTime = T::afternoon, .locationSelectionsRemainingToday = 0}));
    frame();
    // The first frame only moves the time. Location selection opens on the next one, so the two
    // steps are told apart by checking after each.
    EXPECT_EQ(state().currentTime, T::dayEnd);
    EXPECT_EQ(selections(), 0);
    frame();
    EXPECT_EQ(selections(), 1) << "the day's end is location selection's to play";
    EXPECT_TRUE(hub->navigating());
    EXPECT_FALSE(hub->navigationScheduled());
}

TEST_F(GameScreenTest, TheReturnToTitleGuardBlocksAScheduledDecision)
{
    openHub(newGame({.currentTime = T::morning}));
    // Set after the hub has scheduled its decision, so the guard must be looked at when the frame
    // runs and not only when scheduling.
    returnToTitle.set();
    frame();
    EXPECT_EQ(selections(), 0);
    EXPECT_FALSE(hub->navigating());
    returnToTitle.clear();
}

TEST_F(GameScreenTest, DeferredWorkDoesNothingOnceTheHubHasGone)
{
    // The first calendar, scheduled at insertion.
    openHub(newGame());
    navigator.popToFirst();
    settle();
    // The screen object may be destroyed or may outlive its route for a while; in the second case
    // it must already have let its game go.
    EXPECT_TRUE(hub.isNull() || hub->game() == nullptr) << "the provider goes with the hub";
    frame();
    EXPECT_EQ(navigator.depth(), 1);

    // A scheduled decision.
    openHub(newGame({.currentTime = T::morning}));
    // Makes sure a decision really is pending; otherwise the frame below would pass without
    // testing anything.
    ASSERT_TRUE(hub->navigationScheduled());
    navigator.popToFirst();
    settle();
    frame();
    EXPECT_EQ(navigator.depth(), 1);

    // A location selection returning once the hub has gone with it.
    openHub(newGame({.currentTime = T::morning}));
    frame();
    ASSERT_EQ(selections(), 1);
    // Guarded, since popping may destroy the selection and the check below has to cope with either
    // outcome.
    QPointer<LocationSelectionScreenState> selection = top<LocationSelectionScreenState>();
    navigator.popToFirst();
    settle();
    EXPECT_TRUE(selection.isNull() || selection->game() == nullptr);
    // Several frames, so that whatever the hub does after its selection returns would have time to
    // push a screen.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(GameScreenTest, ADayChangeUnderAnOpenLocationSelectionShowsTheCalendarAboveIt)
{
    // Night with its automatic end of day ahead: location selection plays the day change
    // itself, and stays open.
    openHub(newGame({.currentTime = T::night, .locationSelectionsRemainingToday = 1}));
    frame();
    ASSERT_EQ(selections(), 1);
    QPointer<LocationSelectionScreenState> selection = top<LocationSelectionScreenState>();
    // Copied by value, because state() refers to the live game and would move along with the day.
    const std::int64_t day = state().currentDay;
    // The day moves on while location selection is open.
    hub->game()->advanceTimeToDayEnd();
    // Stops at the first frame that shows the new day. Event screens on the way are closed so that
    // they do not hold the day change up; the limit of 40 turns a stalled change into a failure
    // below instead of an endless loop.
    for (int i = 0; i < 40 && state().currentDay == day; ++i) {
        frame();
        if (auto* event = top<EventScreenState>())
            event->closeSelf();
    }
    // Exactly one day on: a change played twice would fail here too.
    ASSERT_EQ(state().currentDay, day + 1);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(calendars(), 1);
    // The selection may have closed by now or still lie under the calendar, but there must not be
    // two.
    EXPECT_LE(selections(), 1);
    EXPECT_TRUE(hub->navigating()) << "still waiting for the open location selection";
    top<CalendarScreenState>()->closeSelf();
    settle();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_LE(selections(), 1) << "never a second location selection";
}

TEST_F(GameScreenTest, ReturnToTitleAsksThenLeavesOnlyTheFirstScreen)
{
    openHub(newGame({.currentTime = T::morning}));
    pickFromMenu(GameScreenState::MenuEntry::returnToTitle);
    // One dialog, not two: the menu's sheet has closed by the time the question is up.
    ASSERT_EQ(dialogs.openCount(), 1);
    press(0); // Cancel
    EXPECT_EQ(navigator.topScreen(), hub.data());

    pickFromMenu(GameScreenState::MenuEntry::returnToTitle);
    press(1); // Back
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_TRUE(hub.isNull() || !hub->isShown());
}

TEST_F(GameScreenTest, LoadAndSettingsCloseTheSheetAndPushTheirScreensAboveTheHub)
{
    openHub(newGame({.currentTime = T::morning}));
    // Each entry is paired with the class name it should push, compared through inherits, so the
    // test needs no header for those screens.
    const struct {
        GameScreenState::MenuEntry entry;
        const char* pushed;
    } entries[] = {{GameScreenState::MenuEntry::load, "velmoria::LoadGameScreenState"},
                   {GameScreenState::MenuEntry::settings, "velmoria::SettingsScreenState"}};
    for (const auto& c : entries) {
        SCOPED_TRACE(c.pushed);
        pickFromMenu(c.entry);
        EXPECT_EQ(dialogs.openCount(), 0);
        ASSERT_NE(navigator.topScreen(), nullptr);
        EXPECT_TRUE(navigator.topScreen()->inherits(c.pushed));
        EXPECT_EQ(navigator.depth(), 3);
        navigator.pop();
        settle();
        EXPECT_EQ(navigator.topScreen(), hub.data());
    }
    runDetached(hub->showMenu(), QStringLiteral("menu"));
    settle();
    // Leaves the sheet without picking an entry, which must change nothing on the stack.
    dialogs.openDialogs().last()->dismiss();
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_EQ(navigator.topScreen(), hub.data());
}

// ---- The quick save ----

TEST_F(GameScreenTest, QuickSaveStoresTheNameExactlyAsTypedAlsoWhenBlank)
{
    openHub(newGame({.currentTime = T::morning}));
    // Padded, empty, plain spaces, the ideographic space U+3000 and a mix of both: trimming or a
    // fallback for blank names would alter at least one of them.
    for (const QString& typed :
         {QStringLiteral("  Before the festival "), QString(), QStringLiteral("   "),
          QStringLiteral("\u3000"), QStringLiteral(" \u3000 ")}) {
        SCOPED_TRACE(typed.toStdString());
        // Puts another name into the slot before each round, so the quick save has to overwrite it
        // and a save that silently did nothing would be noticed.
        runTask(scheduler,
                game->operations().saveManager()->save(1, state(), QStringLiteral("older")));
        pickFromMenu(GameScreenState::MenuEntry::save);
        ASSERT_NE(hub->saveName(), nullptr);
        // The field offers the default name and not that of the save already in the slot.
        EXPECT_EQ(hub->saveName()->text(), u"Save Data");
        hub->saveName()->setText(typed);
        press(1);
        EXPECT_EQ(dialogs.openCount(), 0) << "no Error dialog, and the save dialog closed";
        EXPECT_EQ(notices.text(), u"Saved");
        ASSERT_TRUE(slot(1));
        EXPECT_EQ(slot(1)->saveName, typed);
        // The field belongs to the open dialog, so the hub must drop its pointer when the dialog
        // closes.
        EXPECT_EQ(hub->saveName(), nullptr);
    }
}

TEST_F(GameScreenTest, AFailingSaveIsReportedAndTheDialogStaysOpenWithItsText)
{
    openHub(newGame({.currentTime = T::morning}));
    pickFromMenu(GameScreenState::MenuEntry::save);
    hub->saveName()->setText(QStringLiteral("Mine"));
    // Fails only around this press. press() settles before returning, so the save has already
    // failed when the paths are restored, and the retry below can succeed.
    platform.setPathsFailing(true);
    press(1);
    platform.setPathsFailing(false);
    // The error lies above the save dialog. Pressing its button closes the error alone, which
    // leaves the typed text in place for another try.
    ASSERT_EQ(dialogs.openCount(), 2);
    EXPECT_EQ(dialogs.openDialogs().last()->title(), u"Save Failed");
    EXPECT_TRUE(dialogs.openDialogs().last()->message().startsWith(u"Failed to save: "))
        << dialogs.openDialogs().last()->message().toStdString();
    press(0);
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(hub->saveName()->text(), u"Mine");
    EXPECT_FALSE(slot(1));

    // Pressed twice while one save runs: one save, one notice.
    DialogRoute* dialog = dialogs.openDialogs().last();
    // Pressed on the dialog itself, because the fixture's press() settles after each press and
    // would let the first save finish before the second press.
    dialog->press(1);
    dialog->press(1);
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    ASSERT_TRUE(slot(1));
    EXPECT_EQ(slot(1)->saveName, u"Mine");
}

// ---- Walks ----

// Plays the shipped game through the hub and the real screens: every event line tapped, the first
// choice taken, the first listed place confirmed while a selection is left, skipping otherwise.
class GameScreenWalkTest : public GameScreenTest {
protected:
    struct Walk {
        // Calendars opened, per day.
        QMap<std::int64_t, int> calendars;
        // Events played on a day before its calendar opened.
        QMap<std::int64_t, int> eventsBeforeCalendar;
        // Each event screen counts once, on the day it is first seen on top.
        QMap<std::int64_t, int> events;
        // The day the autosave held right after each day's calendar first showed.
        QMap<std::int64_t, std::int64_t> autosavedDays;
        // The most location selections found on the stack at once; above 1, the hub has opened a
        // second over the first.
        int maxSelections = 0;
        // The most frames from a location selection closing to the next morning.
        int maxFramesToMorning = 0;
        // What opened, in order: "<event id or calendar>@<day>/<time>".
        QStringList log;
    };

    // Each turn settles, looks at the top screen afresh and does one thing: answer a plain dialog,
    // handle a calendar, step an event, use location selection or present a frame. It ends once
    // the day passes lastDay. Running out of steps is not reported here, so callers must check the
    // day reached.
    Walk walkUntilDay(std::int64_t lastDay)
    {
        Walk walk;
        // Guarded so that a new screen created at the address of a destroyed one still counts as
        // fresh.
        QPointer<ScreenState> seen;
        // Remembers every event screen met, since one that was covered for a while comes back on
        // top and would otherwise be counted twice.
        QList<QPointer<EventScreenState>> played;
        // -1 means that no count is running. It starts at 0 once no location selection is on the
        // stack, is dropped when one appears, and ends at the morning. Three frames presented in
        // between give 3.
        int framesSinceSelection = -1;
        for (int steps = 0; steps < 20000 && state().currentDay <= lastDay; ++steps) {
            settle();
            walk.maxSelections = std::max(walk.maxSelections, selections());
            ScreenState* screen = navigator.topScreen();
            const bool fresh = screen != seen;
            seen = screen;
            if (selections() == 0 && framesSinceSelection < 0)
                framesSinceSelection = 0;
            if (selections() > 0)
                framesSinceSelection = -1;
            if (framesSinceSelection >= 0 && state().currentTime == T::morning) {
                walk.maxFramesToMorning = std::max(walk.maxFramesToMorning, framesSinceSelection);
                framesSinceSelection = -1;
            }
            // Choice dialogs are left to stepEvent, which picks the first choice; any other dialog
            // is answered with its last button.
            if (dialogs.openCount() > 0 && !dialogs.openDialogs().last()->isChoice()) {
                DialogRoute* dialog = dialogs.openDialogs().last();
                dialog->press(int(dialog->actions().size()) - 1);
                continue;
            }
            if (auto* calendar = qobject_cast<CalendarScreenState*>(screen)) {
                // Only a calendar that has just come on top is recorded, so one still closing on a
                // later turn is not counted again.
                if (fresh) {
                    walk.log << QStringLiteral("calendar@%1/%2")
                                    .arg(state().currentDay)
                                    .arg(enumName(state().currentTime));
                    ++walk.calendars[state().currentDay];
                    // Fixes the number of events seen so far that day. QMap::value gives 0 for a
                    // day without any.
                    walk.eventsBeforeCalendar[state().currentDay] =
                        walk.events.value(state().currentDay);
                    // The calendar's first frame writes the autosave of the day it shows.
                    frames.presentFrame();
                    settle();
                    const std::optional<GameState> saved =
                        runTask(scheduler, game->operations().saveManager()->loadAutoSave());
                    // -1 matches no day, so a missing autosave fails the comparison in the test.
                    walk.autosavedDays[state().currentDay] = saved ? saved->currentDay : -1;
                }
                calendar->closeSelf();
                continue;
            }
            if (auto* event = qobject_cast<EventScreenState*>(screen)) {
                if (!played.contains(event)) {
                    played << event;
                    ++walk.events[state().currentDay];
                    walk.log << QStringLiteral("%1@%2/%3")
                                    .arg(event->eventDefinition().id)
                                    .arg(state().currentDay)
                                    .arg(enumName(state().currentTime));
                }
                stepEvent(*event);
                continue;
            }
            // Acts only when the list is up, no frame is pending and nothing is being processed.
            // Otherwise control falls through to the frame below, which lets the screen finish
            // what it is doing.
            if (auto* selection = qobject_cast<LocationSelectionScreenState*>(screen);
                selection && selection->listShown() && frames.pending() == 0 &&
                !selection->isProcessing()) {
                const QList<LocationCard> cards = selection->locations();
                if (!cards.isEmpty())
                    selection->selectLocation(cards.first().id);
                // Asked after the selection above, since choosing a place can enable confirming.
                // When it stays disabled, as it may with an empty list, skipping keeps the walk
                // going.
                if (selection->confirmEnabled())
                    selection->pressConfirm();
                else
                    selection->pressSkip();
                continue;
            }
            // Only turns that present a frame count; presses, taps and closings do not.
            if (framesSinceSelection >= 0)
                ++framesSinceSelection;
            frames.presentFrame();
        }
        return walk;
    }

    void stepEvent(EventScreenState& screen)
    {
        EventProvider* interpreter = screen.eventProvider();
        // A screen without an interpreter is treated as idle and gets a frame. The waiting
        // branches below can therefore use the pointer without checking it.
        const EventExecutionState now =
            interpreter ? interpreter->executionState() : EventExecutionState::idle;
        if (now == EventExecutionState::error) {
            // Records the failure without ending the walk; leaving the error page lets the days
            // after it be checked too.
            ADD_FAILURE() << screen.eventDefinition().id.toStdString() << ": "
                          << screen.errorText().toStdString();
            screen.leaveErrorPage();
        } else if (now == EventExecutionState::waiting && interpreter->pendingChoices()) {
            // Choices can be pending before their dialog is open; a frame is presented until it is
            // there to answer.
            if (dialogs.openCount() > 0)
                dialogs.openDialogs().last()->choose(0);
            else
                frames.presentFrame();
        } else if (now == EventExecutionState::waiting) {
            screen.onTap();
        } else {
            frames.presentFrame();
        }
    }
};

TEST_F(GameScreenWalkTest, ShippedDaysOneToThreeShowOneCalendarEachAndNeverTwoLocationSelections)
{
    openHub(newGame());
    const Walk walk = walkUntilDay(3);
    // Day 4 is the first past the walk's limit, so any smaller number means that the step limit
    // ran out.
    ASSERT_EQ(state().currentDay, 4)
        << "the walk stalled at " << enumName(state().currentTime).toStdString();
    for (std::int64_t day = 1; day <= 3; ++day) {
        EXPECT_EQ(walk.calendars.value(day), 1) << "day " << day;
        EXPECT_EQ(walk.eventsBeforeCalendar.value(day), 0)
            << "day " << day << ": " << walk.log.join(", ").toStdString();
        EXPECT_EQ(walk.autosavedDays.value(day), day) << "autosave of day " << day;
    }
    EXPECT_EQ(walk.maxSelections, 1);
    // An upper bound on frames, so that a hub which idles between the closing selection and the
    // morning fails even if it gets there in the end.
    EXPECT_LE(walk.maxFramesToMorning, 30);
}

TEST_F(GameScreenWalkTest, ANewDayFirstSeenAtATimeWithoutTheCalendarOpensNoneThatDay)
{
    // The calendar at the morning, a free time, instead of the automatic wake-up: every day
    // change is seen at the wake-up, so only the first day, whose location selection returns at
    // the morning, has one.
    QFile shipped(test::sourceDir() + QStringLiteral("/assets/configs/game_config.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Json config = json::parseObject(shipped.readAll());
    // Sets the flag on every entry, so the morning gains the calendar and all other times lose it.
    for (Json& time : config["time_of_day_configs"])
        time["show_calendar"] = time["time_of_day"] == "morning";
    const AssetOverlay assets({{"game_config.json", json::write(config)}});
    // SetUp has already started the engine on the shipped files, so the root must be switched
    // before the restart for the changed configuration to be read.
    setAssetRoot(assets.root());
    navigator.popToFirst();
    settle();
    restartEngine();
    startUp();

    openHub(newGame());
    // This frame belongs to the opening time, which no longer shows a calendar. Day 1 gets its
    // calendar later in the walk, when the morning comes.
    frame();
    EXPECT_EQ(calendars(), 0) << "the wake-up shows none";
    const Walk walk = walkUntilDay(3);
    ASSERT_EQ(state().currentDay, 4) << walk.log.join(", ").toStdString();
    EXPECT_EQ(walk.calendars.value(1), 1) << walk.log.join(", ").toStdString();
    EXPECT_EQ(walk.calendars.value(2), 0) << walk.log.join(", ").toStdString();
    EXPECT_EQ(walk.calendars.value(3), 0) << walk.log.join(", ").toStdString();
    EXPECT_EQ(walk.maxSelections, 1);
    // The overlay is a local that goes at the end of this body, before TearDown runs. The screens
    // are closed and their queued frame work is run off while its files still exist.
    navigator.popToFirst();
    settle();
    frame();
}

} // namespace
} // namespace velmoria::test
