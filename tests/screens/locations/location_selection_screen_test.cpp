/*
 * Plays location selection from its opening to what it leaves behind, and compares the events
 * played, the time, the selections left and the screens still open. A test first builds a game,
 * then pushes the screen, acts on it through its presses, lets the frames and the scheduler run,
 * and reads the results from the fixture's shared state. That order matters: opening the screen at
 * an automatic time already starts events, so flags, seeds and listeners have to be in place
 * before it. Tests that loop over cases close the screens after each round, so that the next one
 * starts from the bottom of the navigator again.
 */
#include "screens/locations/location_selection_screen.h"

#include "core/engine_fixture.h"
#include "helpers/qt_printing.h"
#include "screens/day/calendar_screen.h"
#include "screens/day/game_screen.h"
#include "screens/ending/ending_screen.h"
#include "screens/in_game_fixture.h"
#include "screens/title/home_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace velmoria::test {
namespace {

using T = TimeOfDay;
using namespace std::chrono_literals;

// An event of the small world, at those times and places, played from a shipped script of its
// character (so that the event screen can run it), shown while the flags are set.
EventDefinition at(const QString& id, const QString& script, std::int64_t priority,
                   QList<TimeOfDay> times, std::optional<QStringList> places,
                   EventType type = EventType::story, const QStringList& flags = {})
{
    // The base event brings the id, priority and type; script, times and places are replaced
    // below. Places given as std::nullopt leave that condition unset, as the events of the
    // automatic times need, where nobody picks a place.
    EventDefinition definition = event(id, priority, type);
    definition.scriptFile = QStringLiteral("scripts/") + script + QStringLiteral(".json");
    definition.requiredConditions.time = std::move(times);
    definition.requiredConditions.locations = std::move(places);
    // Without flags the condition is left as event() made it, instead of being set to an empty
    // list.
    if (!flags.isEmpty())
        definition.requiredConditions.requiredFlags = flags;
    return definition;
}

// Location selection over the small world of the engine's tests (the shipped day's cycle of
// times) and over the shipped game.
class LocationSelectionTest : public InGameTest {
protected:
    // Kotori's event in the park; with "crowd", Tsumugi and Shiori are there too and each runs
    // into them. Two of one priority in the classroom in the evening. The protagonist's moments:
    // at the day's end ("dayend"), early in the morning beside one of Kotori's of higher priority
    // ("auto"), or two of Kotori and Tsumugi of one priority ("auto_tie"), and one whose script is
    // missing ("broken"). The weekday room is closed at weekends.
    GameProvider& smallGame(GameState::Changes changes = {}, const QStringList& flags = {},
                            GameConfig config = cycleConfig())
    {
        // The managers are built anew on each call, so a case in a loop starts from a fresh world
        // rather than from the one the case before has changed.
        auto characters = std::make_shared<CharacterManager>();
        // The times at which the three locations are open. earlyMorning and dayEnd are not among
        // them; the events at those times are the automatic ones.
        const QList<TimeOfDay> free = {T::morning, T::afternoon, T::evening, T::night};
        // In the park in the afternoon kotori_park (30) plays until the flag "quiet" is set; then
        // kotori_quiet (40) qualifies as well and wins. The ids tell the events apart in the
        // expected lists, so two events may share a script.
        Character kotori =
            character("kotori", Gender::female,
                      {at("kotori_park", "kotori_lunch", 30, {T::afternoon}, {{"park"}}),
                       at("kotori_quiet", "kotori_park_practice", 40, {T::afternoon}, {{"park"}},
                          EventType::story, {"quiet"}),
                       at("kotori_tie", "kotori_lunch", 20, {T::evening}, {{"classroom"}}),
                       at("kotori_auto", "kotori_lunch", 50, {T::earlyMorning}, std::nullopt,
                          EventType::story, {"auto"}),
                       at("kotori_auto_tie", "kotori_lunch", 50, {T::earlyMorning}, std::nullopt,
                          EventType::story, {"auto_tie"})});
        // The batting event needs no flag, yet it is expected only together with "crowd": that
        // flag brings Tsumugi's own park event, and with it the conflict that the batting event
        // plays out. Without it a visit to the park plays Kotori's event alone.
        Character tsumugi = character(
            "tsumugi", Gender::female,
            {at("tsumugi_park", "tsumugi_library_visit", 10, {T::afternoon}, {{"park"}},
                EventType::story, {"crowd"}),
             at("tsumugi_batting", "tsumugi_batting_park", 5, {T::afternoon}, {{"park"}},
                EventType::batting),
             at("tsumugi_tie", "tsumugi_library_visit", 20, {T::evening}, {{"classroom"}}),
             at("tsumugi_auto_tie", "tsumugi_library_visit", 50, {T::earlyMorning}, std::nullopt,
                EventType::story, {"auto_tie"})});
        Character shiori = character("shiori", Gender::female,
                                     {at("shiori_park", "shiori_library_chat", 5, {T::afternoon},
                                         {{"park"}}, EventType::story, {"crowd"}),
                                      at("shiori_batting", "shiori_batting_festival", 3,
                                         {T::afternoon}, {{"park"}}, EventType::batting)});
        // Priority 0 is far below the 50 of Kotori's event at the same time, so when player_auto
        // wins, its priority cannot be the reason.
        Character player = character("player", Gender::male,
                                     {at("player_dayend", "player_morning", 0, {T::dayEnd},
                                         std::nullopt, EventType::story, {"dayend"}),
                                      at("player_auto", "player_morning", 0, {T::earlyMorning},
                                         std::nullopt, EventType::story, {"auto"}),
                                      at("player_broken", "player_missing", 0, {T::earlyMorning},
                                         std::nullopt, EventType::story, {"broken"})});
        // The order counts: Kotori comes before Tsumugi, which makes kotori_auto_tie the first
        // listed of the two tied events at an automatic time.
        characters->registerCharacters({kotori, tsumugi, shiori, player});
        auto locations = std::make_shared<LocationManager>();
        locations->registerDefaultLocations(
            {location("classroom", LocationType::school, free),
             location("park", LocationType::school, free),
             location("weekday_room", LocationType::school, free,
                      QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday,
                                       DayOfWeek::thursday, DayOfWeek::friday})});
        // The coordinator, the ending manager and the provider all get this one engine, and it
        // reads the same characters and configuration as the coordinator, so they judge events by
        // the same data.
        auto engine = std::make_shared<EventEngine>(characters, config.statusConfig,
                                                    config.relationshipConfig);
        auto coordinator =
            std::make_shared<GameCoordinator>(characters, locations, engine, nullptr, config);
        // The name is written in full because the local variable player hides the helper function
        // of that name. Monday leaves the weekday room open unless a test changes the day.
        GameState start = GameState::initial({}, QStringLiteral("classroom"),
                                             velmoria::test::player(Gender::male), Season::spring,
                                             DayOfWeek::monday);
        // Registering returns a new state, so the result is fed into the next call; dropping it
        // would lose the characters registered before.
        for (const Character& each : {kotori, tsumugi, shiori, player})
            start = coordinator->registerCharacter(start, each);
        // Applied after the registration, so that the values a test asks for have the last word
        // over the initial ones.
        start = start.copyWith(changes);
        // The flags are added to a copy of those already in the state, since copyWith puts the
        // given set in place of the old one.
        OrderedSet<QString> startFlags = start.flags;
        for (const QString& flag : flags)
            startFlags.insert(flag);
        return useGame(std::make_unique<GameProvider>(
            coordinator, std::make_shared<EndingManager>(characters, engine), engine,
            start.copyWith({.flags = startFlags}),
            std::make_shared<SaveManager>(StorageService{}, config)));
    }

    // The screen may be deleted once it has closed, so the pointer is tested before the call; a
    // closed screen counts as not on top.
    bool selectionOnTop() const { return selection && selection->isTop(); }
};

// ---- When the time of day advances ----

TEST_F(LocationSelectionTest, EachWayOnAdvancesTheTimeOnceAsItsRuleSays)
{
    // One way on and what it leaves. The act runs after the screen has opened. Played events are
    // written as id@time, with a "+" on those that open while conflicts are still queued behind
    // them: two conflicts give two entries with it and a last one without, and only that last one
    // steps the time.
    struct Case {
        const char* name;
        GameState::Changes start;
        QStringList flags;
        std::function<void()> act;
        QStringList played;
        std::int64_t day;
        TimeOfDay time;
        std::int64_t selectionsLeft;
        // Location selection still open afterwards.
        bool open;
    };
    // Only the time is set. The rest stays as the small game starts, on day 1 with three
    // selections, so one confirmation leaves 2 and a skip leaves 3.
    const GameState::Changes afternoon{.currentTime = T::afternoon};
    // The longest path is the day's last selection: the park's event steps afternoon to evening,
    // no selection is left, so the day's end comes at once, player_dayend plays there, and the
    // automatic times after it lead to the morning of day 2. On day 8 the same start stops at
    // evening with 0 left.
    const Case cases[] = {
        {"an event at a free time: its own step after it has closed",
         afternoon,
         {},
         [this] { confirm("park"); },
         {"kotori_park@afternoon"},
         1,
         T::evening,
         2,
         true},
        {"two conflicting events: three screens, only the last steps",
         afternoon,
         {"crowd"},
         [this] { confirm("park"); },
         {"kotori_park@afternoon+", "tsumugi_batting@afternoon+", "shiori_batting@afternoon"},
         1,
         T::evening,
         2,
         true},
        {"conflicts cancelled by the first event: none plays, one step",
         afternoon,
         {"crowd", "quiet"},
         [this] {
             // The entry has to be there before confirm starts the event it is keyed by.
             decisions["kotori_quiet"] = QStringList{"quiet"};
             confirm("park");
         },
         {"kotori_quiet@afternoon+"},
         1,
         T::evening,
         2,
         true},
        {"the day's last selection: the event's step, then the day's end and its events",
         {.currentTime = T::afternoon, .locationSelectionsRemainingToday = 1},
         {"dayend"},
         [this] { confirm("park"); },
         {"kotori_park@afternoon", "player_dayend@dayEnd"},
         2,
         T::morning,
         3,
         false},
        {"the ending day's last selection: no jump",
         {.currentDay = 8, .currentTime = T::afternoon, .locationSelectionsRemainingToday = 1},
         {"dayend"},
         [this] { confirm("park"); },
         {"kotori_park@afternoon"},
         8,
         T::evening,
         0,
         true},
        {"No Event confirmed with OK: one step, and the screen closes",
         afternoon,
         {},
         [this] {
             // The dialog opens only after the dispatch has run, so there is nothing to press
             // before the screen is idle. Button 0 is its OK.
             confirm("classroom");
             runUntilIdle();
             press(0);
         },
         {},
         1,
         T::evening,
         2,
         false},
        {"Skip confirmed: one step, no selection spent",
         afternoon,
         {},
         [this] {
             // The question needs a settle to open. Here button 1 confirms and button 0 refuses,
             // unlike the No Event dialog, where button 0 is the OK.
             selection->pressSkip();
             settle();
             press(1);
         },
         {},
         1,
         T::evening,
         3,
         true},
        {"Skip refused: nothing",
         afternoon,
         {},
         [this] {
             selection->pressSkip();
             settle();
             press(0);
         },
         {},
         1,
         T::afternoon,
         3,
         true},
        {"a back request: the click, then the screen closes; the time stays",
         afternoon,
         {},
         [this] { selection->handleBackRequest(); },
         {},
         1,
         T::afternoon,
         3,
         false},
        {"an automatic stretch without events: steps until a free time, then closes",
         {.currentTime = T::dayEnd},
         {},
         [] {},
         {},
         2,
         T::morning,
         // Three left of the first day carried over.
         5,
         false},
        {"an automatic time's event steps itself; the screen stays for the free time after",
         {.currentTime = T::earlyMorning},
         {"auto"},
         [] {},
         {"player_auto@earlyMorning"},
         1,
         T::morning,
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        smallGame(c.start, c.flags);
        openSelection();
        c.act();
        runUntilIdle();
        // The whole list is compared, so an event too many or a wrong order fails as well as one
        // too few.
        EXPECT_EQ(played, c.played);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(state().currentDay, c.day);
        EXPECT_EQ(state().currentTime, c.time);
        EXPECT_EQ(state().locationSelectionsRemainingToday, c.selectionsLeft);
        EXPECT_EQ(selectionOnTop(), c.open);
        // A screen that stays must be usable again: no longer processing, and showing its list
        // rather than a waiting face.
        if (c.open) {
            EXPECT_FALSE(selection->isProcessing());
            EXPECT_EQ(selection->face(), LocationSelectionScreenState::Face::list);
        } else {
            EXPECT_TRUE(onlyTheHubLeft());
        }
        EXPECT_EQ(dialogs.openCount(), 0);
        // Takes down what the case has left open, so that the next screen is not pushed on top of
        // it.
        navigator.popToFirst();
        settle();
    }
}

TEST_F(LocationSelectionTest, ABarrierTapOnNoEventLeavesTheSelectionSpentAndTheScreenOpen)
{
    smallGame({.currentTime = T::afternoon});
    openSelection();
    confirm("classroom");
    runUntilIdle();
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(dialogs.openDialogs().first()->title(), "No Event");
    EXPECT_EQ(dialogs.openDialogs().first()->message(), "Nothing special happened here.");
    // A tap outside instead of the OK. The selection went from 3 to 2 at the confirmation, while
    // the time moves with the OK alone, so it is still afternoon afterwards.
    dialogs.openDialogs().first()->dismiss();
    runUntilIdle();
    EXPECT_EQ(state().locationSelectionsRemainingToday, 2);
    EXPECT_EQ(state().currentTime, T::afternoon);
    EXPECT_TRUE(selectionOnTop());
    // The pick survives, so the player can confirm the same place again with the selections left.
    EXPECT_EQ(selection->selectedLocationId(), QString("classroom"));
    EXPECT_FALSE(selection->isProcessing());
}

// ---- Automatic times ----

TEST_F(LocationSelectionTest, AnAutomaticTimePlaysTheProtagonistsEventElseTheFirstListedNeverRandom)
{
    const struct {
        const char* flag;
        QStringList played;
    } cases[] = {
        // The protagonist's moment beats Kotori's of higher priority.
        {"auto", {"player_auto@earlyMorning"}},
        // Two of one priority: the first listed, whatever the random source says.
        {"auto_tie", {"kotori_auto_tie@earlyMorning"}},
    };
    for (const auto& c : cases) {
        // Several seeds, because under a single one a random pick could match the first listed
        // event by luck.
        for (const unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.flag << " seed " << seed);
            // Seeded before the screen opens, since opening it at an automatic time dispatches the
            // event without any press.
            random.seed(seed);
            smallGame({.currentTime = T::earlyMorning}, {c.flag});
            openSelection();
            runUntilIdle();
            EXPECT_EQ(played, c.played);
            navigator.popToFirst();
            settle();
        }
    }
}

TEST_F(LocationSelectionTest, AnEventThatEndsOnItsErrorPageAtAnAutomaticTimeMovesTheTimeOnOnce)
{
    smallGame({.currentTime = T::earlyMorning}, {"broken"});
    openSelection();
    runUntilIdle();
    // The event is listed as played although it ended in an error, so the count of errors is
    // checked separately.
    EXPECT_EQ(played, QStringList{"player_broken@earlyMorning"});
    ASSERT_EQ(errors.size(), 1);
    // One step, to the free morning: no spinner left waiting.
    EXPECT_EQ(state().currentTime, T::morning);
    EXPECT_EQ(state().currentDay, 1);
    EXPECT_TRUE(selectionOnTop());
    EXPECT_EQ(selection->face(), LocationSelectionScreenState::Face::list);
}

TEST_F(LocationSelectionTest, EveryTimeAutomaticAndNoEventClosesWithinOneCycleOfTimes)
{
    GameConfig config = cycleConfig();
    QList<TimeOfDayConfig> times;
    // Taken by value, because the copy is changed and collected; the order of the times stays as
    // configured.
    for (TimeOfDayConfig time : config.timeOfDayConfigs) {
        time.isAutoProgress = true;
        times.append(time);
    }
    config.timeOfDayConfigs = times;
    // Nobody has an event in the weekday room.
    smallGame({.currentTime = T::morning, .currentLocation = "weekday_room"}, {}, config);
    // Counts every change the provider signals, so the limit of 8 covers the time steps and other
    // state changes together. Connected before the screen opens, or the first steps would be
    // missed. Without a free time to stop at, it is the limit on the stretch that ends it.
    int steps = 0;
    QObject::connect(provider.get(), &GameProvider::changed, [&] { ++steps; });
    openSelection();
    runUntilIdle();
    EXPECT_TRUE(onlyTheHubLeft());
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 8);
    EXPECT_TRUE(played.isEmpty()) << played.join(", ").toStdString();
}

TEST_F(LocationSelectionTest, ACoveredScreenChecksItsAutomaticTimeOnlyOnceTheScreenAboveHasClosed)
{
    smallGame({.currentTime = T::afternoon, .locationSelectionsRemainingToday = 0}, {"dayend"});
    openSelection();
    // The hub's calendar comes above before the frame in which the check would run.
    provider->advanceTimeToDayEnd();
    // Pushed without a frame in between: the check for the automatic time is then still waiting
    // when the screen gets covered. Two frames are shown below to prove that it is held back, not
    // just late.
    navigator.push(std::make_unique<StandInScreen>(context));
    frames.presentFrame();
    settle();
    frames.presentFrame();
    settle();
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(state().currentTime, T::dayEnd);

    // Uncovering is enough to start the check. The time was already at the day's end, so no
    // further change of state announces it.
    navigator.pop();
    runUntilIdle();
    EXPECT_EQ(played, QStringList{"player_dayend@dayEnd"});
    EXPECT_EQ(state().currentDay, 2);
}

TEST_F(LocationSelectionTest,
       TwoAutomaticMomentsReachedWhileCoveredStartOneCheckSoTheNewDaysCalendarComesFirst)
{
    // A night event that steps to the day's end and completes there, which steps once more before
    // its screen closes: two automatic moments reached beneath it, in any order of frames.
    enum class Step { advance, frame, uncover };
    const struct {
        const char* name;
        QList<Step> steps;
    } cases[] = {
        {"no frame between the two", {Step::advance, Step::advance, Step::uncover}},
        {"a frame between the two", {Step::advance, Step::frame, Step::advance, Step::uncover}},
        {"a frame after each, then the cover closes",
         {Step::advance, Step::frame, Step::advance, Step::frame, Step::uncover}},
        {"the cover closes between the two", {Step::advance, Step::uncover, Step::advance}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shipped game is used here, because the calendar belongs to the hub and not to the
        // small world.
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                               Season::spring, {"kotori"}));
        OrderedSet<QString> flags = start.flags;
        flags.insert(QStringLiteral("prologue_done"));
        // The hub itself, whose calendar is the point, opens location selection for the night.
        auto screen = std::make_unique<GameScreenState>(
            context,
            start.copyWith(
                {.currentTime = T::night, .flags = flags, .locationSelectionsRemainingToday = 1}));
        // Taken before the move, after which the unique_ptr is empty.
        const QPointer<GameScreenState> gameHub = screen.get();
        navigator.push(std::move(screen));
        frames.presentFrame();
        settle();
        // The hub opened this screen itself, so it is looked up on the navigator; the fixture's
        // selection pointer does not lead to it.
        const QPointer<LocationSelectionScreenState> opened = top<LocationSelectionScreenState>();
        ASSERT_NE(opened, nullptr);
        // The hub runs its own game. Steps on the fixture's provider would not reach the screens
        // under test.
        GameProvider& running = *gameHub->game();

        navigator.push(std::make_unique<StandInScreen>(context));
        for (const Step step : c.steps) {
            switch (step) {
            case Step::advance:
                running.advanceTime();
                break;
            case Step::frame:
                frames.presentFrame();
                break;
            case Step::uncover:
                navigator.pop();
                break;
            }
            // Lets pending work run without showing a frame, so frames come only where a case
            // names them and the order of the steps stays exact.
            settle();
        }

        bool eventOpened = false;
        // Stops at the first calendar. The limit of 50 frames turns a calendar that does not come
        // into a failed assertion instead of an endless loop. An event screen seen on the way is
        // remembered, since it may be gone by the end.
        for (int frame = 0; frame < 50 && !top<CalendarScreenState>(); ++frame) {
            eventOpened = eventOpened || top<EventScreenState>();
            frames.presentFrame();
            settle();
        }
        ASSERT_NE(top<CalendarScreenState>(), nullptr);
        EXPECT_FALSE(eventOpened);
        // The two steps are night to the day's end, then on to afterDayChange of day 2. A second
        // check would have moved the time further or opened an event before the calendar.
        EXPECT_EQ(running.gameState().currentDay, 2);
        EXPECT_EQ(running.gameState().currentTime, T::afterDayChange);
        // The route below the top must be the very screen the hub opened, not a new one in its
        // place.
        const QList<PageRoute*> stack = navigator.routes();
        EXPECT_EQ(stack.at(stack.size() - 2)->screen(), opened.data())
            << "location selection right beneath the calendar";

        // The calendar's first frame writes the autosave.
        frames.presentFrame();
        settle();
        const std::optional<GameState> saved =
            runTask(scheduler, game->operations().saveManager()->loadAutoSave());
        // Stops here when there is no autosave, as the lines below read the optional.
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->currentDay, 2);
        EXPECT_EQ(saved->currentTime, T::afterDayChange);

        // Then the one check goes on to the new day's morning.
        top<CalendarScreenState>()->closeSelf();
        for (int frame = 0; frame < 50 && !top<EventScreenState>(); ++frame) {
            frames.presentFrame();
            settle();
        }
        ASSERT_NE(top<EventScreenState>(), nullptr);
        EXPECT_EQ(top<EventScreenState>()->eventDefinition().id, "player_morning");
        EXPECT_EQ(running.gameState().currentTime, T::earlyMorning);

        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
    }
}

// ---- Dispatch ----

TEST_F(LocationSelectionTest, ATieIsDrawnAfreshAtEveryConfirmationAndEitherEventComesUp)
{
    // Collects what came up over 16 rounds with no seed set in between. With an even draw, the
    // chance that one of the two stays away is 2 in 65536.
    std::set<QString> seen;
    for (int round = 0; round < 16; ++round) {
        smallGame({.currentTime = T::evening});
        openSelection();
        confirm("classroom");
        runUntilIdle();
        // Exactly one of the tied events plays; the other does not follow as a conflict. The
        // assertion also guards the access to the first entry.
        ASSERT_EQ(played.size(), 1);
        seen.insert(played.first());
        navigator.popToFirst();
        settle();
    }
    EXPECT_EQ(seen, (std::set<QString>{"kotori_tie@evening", "tsumugi_tie@evening"}));
}

// ---- One action per press ----

TEST_F(LocationSelectionTest, ASecondConfirmWhileTheFirstIsDispatchedDoesNothing)
{
    smallGame({.currentTime = T::afternoon});
    openSelection();
    selection->selectLocation("park");
    selection->pressConfirm();
    // The second press comes before any work has run, the third after the dispatch has begun. One
    // event played and 2 selections left show that neither got through.
    selection->pressConfirm();
    settle();
    selection->pressConfirm();
    runUntilIdle();
    EXPECT_EQ(played, QStringList{"kotori_park@afternoon"});
    EXPECT_EQ(state().locationSelectionsRemainingToday, 2);
}

TEST_F(LocationSelectionTest, NoEventsOkPressedTwiceBeforeItsClickMovesTheTimeOnOnce)
{
    smallGame({.currentTime = T::morning});
    openSelection();
    confirm("classroom");
    runUntilIdle();
    ASSERT_EQ(dialogs.openCount(), 1);
    // The dialog may be deleted after it has closed, so the checks at the end accept a null
    // pointer as well as a closed dialog.
    const QPointer<DialogRoute> noEvent = dialogs.openDialogs().first();
    noEvent->press(0);
    noEvent->press(0);
    // The dialog waits for the click; a tap outside meanwhile changes nothing either.
    noEvent->dismiss();
    EXPECT_TRUE(noEvent->isOpen());
    runUntilIdle();
    // One step leads from morning to afternoon; a second one would show evening.
    EXPECT_EQ(state().currentTime, T::afternoon);
    EXPECT_EQ(state().locationSelectionsRemainingToday, 2);
    EXPECT_TRUE(noEvent.isNull() || !noEvent->isOpen());
    EXPECT_TRUE(onlyTheHubLeft());
}

TEST_F(LocationSelectionTest, ConfirmIsGreyWithoutAPickOrASelectionLeftAndSkipStillWorks)
{
    smallGame({.currentTime = T::afternoon, .locationSelectionsRemainingToday = 0});
    openSelection();
    EXPECT_FALSE(selection->confirmEnabled());
    selection->selectLocation("park");
    EXPECT_FALSE(selection->confirmEnabled());
    // The press is made although the button is grey, so pressConfirm itself has to refuse it.
    selection->pressConfirm();
    runUntilIdle();
    EXPECT_TRUE(played.isEmpty());
    // A skip spends no selection, which is why it still works with none left.
    selection->pressSkip();
    settle();
    press(1);
    runUntilIdle();
    EXPECT_EQ(state().currentTime, T::evening);

    // Two selections alone do not enable Confirm: the park picked before the skip is no longer
    // picked, and a new pick is needed.
    provider->setState(state().copyWith({.locationSelectionsRemainingToday = 2}));
    EXPECT_FALSE(selection->confirmEnabled());
    selection->selectLocation("park");
    EXPECT_TRUE(selection->confirmEnabled());
}

TEST_F(LocationSelectionTest, AFailingMoveShowsTheRedNoticeAndConfirmWorksAgain)
{
    smallGame({.currentTime = T::afternoon, .locationSelectionsRemainingToday = 0});
    openSelection();
    selection->selectLocation("park");
    // Confirm would be grey; the move refuses a day without selections left.
    runTask(scheduler, selection->confirmLocation());
    EXPECT_FALSE(selection->isProcessing());
    EXPECT_TRUE(notices.isShown());
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    EXPECT_FALSE(notices.text().isEmpty());

    // With one selection granted, the same place goes through, which shows that the failure has
    // left nothing locked.
    provider->setState(state().copyWith({.locationSelectionsRemainingToday = 1}));
    EXPECT_TRUE(confirm("park"));
    runUntilIdle();
    EXPECT_EQ(played, QStringList{"kotori_park@afternoon"});
}

TEST_F(LocationSelectionTest, ALocationClosedSinceItWasPickedShowsTheNoticeAndSpendsNothing)
{
    smallGame({.currentTime = T::afternoon});
    openSelection();
    selection->selectLocation("weekday_room");
    // The room is open from Monday to Friday, so this closes it after the pick was made. The place
    // is checked before anything is spent: the 3 selections and the classroom as current location
    // stay.
    provider->setState(state().copyWith({.dayOfWeek = DayOfWeek::saturday}));
    selection->pressConfirm();
    runUntilIdle();
    EXPECT_EQ(selection->selectedLocationId(), std::nullopt);
    EXPECT_EQ(notices.text(), "The selected location is not available at this time.");
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    EXPECT_EQ(state().locationSelectionsRemainingToday, 3);
    EXPECT_EQ(state().currentLocation, "classroom");
}

// ---- Music ----

TEST_F(LocationSelectionTest, ItsMusicPlaysWhenShownAndAgainAfterTheFrameInWhichAScreenAboveCloses)
{
    // Counts over the whole log of the player, so the figures add up: 1 after opening, 2 after the
    // return. The bool from contains counts as 0 or 1.
    const auto mapPlays = [this] {
        int plays = 0;
        for (const AudioCall& call : audioPlugin.callsOf("bgm_player", "play"))
            plays += call.text().contains("bgm/map.mp3");
        return plays;
    };
    smallGame({.currentTime = T::afternoon});
    openSelection();
    EXPECT_EQ(mapPlays(), 1);

    selection->selectLocation("park");
    navigator.push(std::make_unique<StandInScreen>(context));
    // Another track takes over while the screen is covered, so its own music really has to be
    // asked for again.
    runTask(scheduler, game->audioService().playBgm("assets/bgm/park.mp3"));
    navigator.pop();
    // The pick is cleared at once, the music follows after the frame.
    EXPECT_EQ(selection->selectedLocationId(), std::nullopt);
    // Settling shows no frame, so the count must still be 1 here; it rises with the frame that
    // follows.
    settle();
    EXPECT_EQ(mapPlays(), 1);
    frames.presentFrame();
    settle();
    EXPECT_EQ(mapPlays(), 2);
}

// ---- The return to the title ----

TEST_F(LocationSelectionTest, AReturnToTheTitleWhileItsMusicComesInAsksForTheTitlesMusicOnly)
{
    const auto plays = [this] {
        QStringList tracks;
        for (const AudioCall& call : audioPlugin.callsOf("bgm_player", "play"))
            tracks << call.text();
        return tracks;
    };
    // The music of the screen before is playing; location selection's is still fading it out
    // when the player returns to the title.
    runTask(scheduler, game->audioService().playBgm("assets/bgm/park.mp3", {.fadeIn = 0.0}));
    smallGame({.currentTime = T::afternoon});
    // Pushed by hand and only flushed, because openSelection leaves the map's music already
    // playing, and this test needs the moment before that.
    auto screen = std::make_unique<LocationSelectionScreenState>(
        context, QPointer<GameProvider>(provider.get()));
    selection = screen.get();
    navigator.push(std::move(screen));
    frames.presentFrame();
    scheduler.flush();
    // Marks the end of the log so far; what comes after it was asked for since the return began.
    const qsizetype before = plays().size();
    selection->pressHome();
    scheduler.flush();
    ASSERT_EQ(dialogs.openCount(), 1);
    dialogs.openDialogs().first()->press(1);
    scheduler.flush();
    ASSERT_NE(top<HomeScreenState>(), nullptr);
    // Gives a request for the map's music that outlived the screen the time to come out; it would
    // then be a second entry below.
    for (int frame = 0; frame < 3; ++frame) {
        frames.presentFrame();
        settle();
    }
    const QStringList after = plays().mid(before);
    ASSERT_EQ(after.size(), 1) << after.join(", ").toStdString();
    EXPECT_TRUE(after.first().contains("bgm/title")) << after.first().toStdString();
}

TEST_F(LocationSelectionTest, AReturnToTheTitleActsOnceAndItsGuardLastsHalfASecond)
{
    smallGame({.currentTime = T::afternoon});
    openSelection();
    // Covered, the header's buttons do nothing.
    navigator.push(std::make_unique<StandInScreen>(context));
    // The press is dropped, not kept for later: uncovering the screen does not bring up the dialog
    // either, and the next two presses open just one.
    selection->pressHome();
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    navigator.pop();
    frames.presentFrame();
    settle();

    selection->pressHome();
    selection->pressHome();
    scheduler.flush();
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(dialogs.openDialogs().first()->message(),
              "Return to title?\n(Unsaved data will be lost)");
    dialogs.openDialogs().first()->press(1);
    scheduler.flush();
    ASSERT_TRUE(returnToTitle.isReturning());
    // The return may already have deleted the screen, so null is accepted before the flag is read.
    EXPECT_TRUE(selection.isNull() || selection->returnStarted());
    ASSERT_EQ(navigator.depth(), 1);
    EXPECT_NE(top<HomeScreenState>(), nullptr);

    // Another location selection within the 500 ms: no return, no first-frame step.
    auto second = std::make_unique<LocationSelectionScreenState>(
        context, QPointer<GameProvider>(provider.get()));
    // The navigator owns the screen from the next line on; this pointer stays good as long as the
    // screen is on the stack.
    LocationSelectionScreenState* inserted = second.get();
    navigator.push(std::move(second));
    frames.presentFrame();
    // Flushing does not use up the 500 ms, so the guard still holds for the checks below.
    scheduler.flush();
    EXPECT_EQ(inserted->lastTimeOfDay(), std::nullopt);
    inserted->updateScrollState(0, 500, 300);
    EXPECT_FALSE(inserted->canScrollDown());
    // Calls the dialog directly rather than through the button, so the guard has to be inside it
    // as well. Waiting for it shows that it returns without an answer.
    runTask(scheduler, inserted->showReturnToTitleDialog());
    EXPECT_EQ(dialogs.openCount(), 0);

    // Uses the screen's own constant, and exactly that long has to be enough to end the guard.
    scheduler.advance(LocationSelectionScreenState::returnGuardDuration);
    EXPECT_FALSE(returnToTitle.isReturning());
}

// ---- The endings ----

TEST_F(LocationSelectionTest, TheEndingDaysOpeningHandsOverToTheEndingScreenAtMorning)
{
    smallGame({.currentDay = 8, .currentTime = T::afternoon});
    openSelection();
    // Set while a screen is above: the hand-over waits until it has closed, and replaces
    // location selection, not that screen.
    navigator.push(std::make_unique<StandInScreen>(context));
    // The flag arrives while the screen is covered, so the time stays at afternoon although a
    // frame is shown.
    provider->setFlags({"ending_opening_completed"});
    frames.presentFrame();
    settle();
    EXPECT_EQ(state().currentTime, T::afternoon);
    navigator.pop();
    // The face changes as soon as the cover is gone, before any frame, so the list does not show
    // for a moment. The hand-over itself, with the time set to morning, waits for the next frame.
    EXPECT_EQ(selection->face(), LocationSelectionScreenState::Face::ending);
    EXPECT_FALSE(selection->listShown());
    frames.presentFrame();
    settle();
    EXPECT_EQ(state().currentTime, T::morning);
    // A depth of 2 proves the replacement: with location selection still beneath the ending screen
    // it would be 3.
    ASSERT_EQ(navigator.depth(), 2);
    EXPECT_NE(top<EndingScreenState>(), nullptr);
}

// ---- Over the shipped week ----

TEST_F(LocationSelectionTest, ABrokenDatePromisesEventPlaysAtTheDaysEndAfterItsLastSelection)
{
    // Sunday night: Kotori's festival promise not kept; one selection left, spent at the
    // shrine, where Tsumugi's festival night plays.
    newGame(Gender::male, {"kotori", "tsumugi"},
            {.currentDay = 7,
             .dayOfWeek = DayOfWeek::sunday,
             .currentTime = T::night,
             .locationSelectionsRemainingToday = 1},
            {"kotori_met", "kotori_date_promised_festival", "tsumugi_met", "tsumugi_poster_done"});
    // 7 is the current day of this game, so the promise is for this very day.
    provider->setVariables(OrderedMap<QString, Json>{{"kotori_promise_festival_day", Json(7)}});
    openSelection();
    ASSERT_TRUE(confirm("shrine"));
    runUntilIdle();
    // More events may follow once the new day has begun, so only the first two are checked, and at
    // least two must exist before they are read.
    ASSERT_GE(played.size(), 2);
    EXPECT_EQ(played[0], "tsumugi_festival_night@night");
    // The last selection is spent at night, so the day's end comes right after the festival event,
    // and the broken promise plays there.
    EXPECT_EQ(played[1], "kotori_broken_promise@dayEnd");
    EXPECT_TRUE(state().flags.contains("kotori_promise_broken"));
}

} // namespace
} // namespace velmoria::test
