/*
 * Runs the day cycle of the coordinator against a small set of locations: stepping time, changing
 * the day, jumping to the day's end, moving, and listing open places. GameState values go in and
 * new ones come out, so a test can start several calls from the same state. The rules for each
 * time of day come from config; a test that changes config calls rebuild() before it uses the
 * coordinator. Locations are registered once in the fixture's constructor and still apply after a
 * rebuild. The last test uses a LocationManager on its own.
 */
#include "core/engine_fixture.h"
#include "helpers/qt_printing.h"
#include "models/errors.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using test::location;

class DayProgressionTest : public test::EngineTest {
protected:
    // GoogleTest creates a new fixture for every test, so changes to config or the locations do
    // not reach the next one.
    DayProgressionTest()
    {
        using T = TimeOfDay;
        const QList<TimeOfDay> daytime{T::morning, T::afternoon, T::evening, T::night};
        // The order matters, since open places are expected in the order of registration. The
        // opening times are chosen so that each rule has a witness: the classroom closes before
        // evening, the library is tied to Saturday, and the two rooms differ only by the player's
        // gender.
        locations->registerDefaultLocations({
            location("classroom", LocationType::school, {T::morning, T::afternoon}),
            location("home", LocationType::home, daytime),
            location("my_room_male", LocationType::home, daytime),
            location("my_room_female", LocationType::home, daytime),
            location("library", LocationType::indoor, {T::morning, T::afternoon},
                     QList<DayOfWeek>{DayOfWeek::saturday}),
            location("park", LocationType::outdoor, daytime),
        });
    }

    static QStringList locationIds(const QList<Location>& list)
    {
        QStringList result;
        for (const Location& place : list)
            result.append(place.id);
        return result;
    }

    // Returns the message so that the order of checks can be told from which one failed. Only
    // VelmoriaException is caught; anything else still fails the test as an unexpected exception.
    static QString failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const VelmoriaException& error) {
            return error.message();
        }
        // A text no error uses, so a call that wrongly succeeds shows up as a readable mismatch.
        return QStringLiteral("(no failure)");
    }
};

TEST_F(DayProgressionTest, AFullDayFromANewGameReachesTheNextDayWithSelectionsCarriedOverAndCapped)
{
    // Low enough that the selections carried over from day 1 run into it.
    config.maxLocationSelections = 4;
    rebuild();
    GameState state =
        GameState::initial({}, QStringLiteral("my_room_female"), test::player(Gender::female),
                           Season::spring, config.startDayOfWeek);
    // The first day has its fixed budgets, not the configured ones.
    EXPECT_EQ(state.actionsRemainingToday, 5);
    EXPECT_EQ(state.locationSelectionsRemainingToday, 3);

    QList<TimeOfDay> visited{state.currentTime};
    // The day number changes within the step out of beforeDayChange, so the loop also records the
    // first time of day 2.
    while (state.currentDay == 1) {
        // Moves once, at a time when the classroom is open. This spends one of the three
        // selections and leaves the player away from home, so that the night has something to
        // change.
        if (state.currentTime == TimeOfDay::morning)
            state = coordinator->moveToLocation(state, QStringLiteral("classroom"));
        state = coordinator->advanceTime(state);
        visited.append(state.currentTime);
    }

    using T = TimeOfDay;
    // A new game starts just after a day change, so the walk begins and ends at the same time of
    // day.
    EXPECT_EQ(visited, (QList<TimeOfDay>{T::afterDayChange, T::earlyMorning, T::morning,
                                         T::afternoon, T::evening, T::night, T::dayEnd,
                                         T::beforeDayChange, T::afterDayChange}));
    EXPECT_EQ(state.currentDay, 2);
    EXPECT_EQ(state.dayOfWeek, DayOfWeek::tuesday);
    // Two selections were left: 2 + 3 is capped at 4.
    EXPECT_EQ(state.locationSelectionsRemainingToday, 4);
    EXPECT_EQ(state.locationSelectionsAtDayStart, 4);
    // Actions never carry over; the configured budget applies from day 2.
    EXPECT_EQ(state.actionsRemainingToday, 4);
    // The night sent the player home.
    EXPECT_EQ(state.currentLocation, "my_room_female");
}

TEST_F(DayProgressionTest, SelectionsLeftOverCarryOverUpToTheCap)
{
    struct Case {
        std::int64_t left;
        std::int64_t perDay;
        std::int64_t cap;
        std::int64_t expected;
    };
    // Leftovers plus the daily amount, cut at the cap: 2 + 3 = 5 just reaches it, 0 + 3 = 3 and 1
    // + 3 = 4 stay below, and 4 + 2 = 6 shows that more than a day's worth may be carried over.
    for (const Case c : {Case{2, 3, 5, 5}, Case{0, 3, 5, 3}, Case{1, 3, 5, 4}, Case{4, 2, 9, 6}}) {
        SCOPED_TRACE(testing::Message() << c.left << " left, " << c.perDay << " per day");
        config.locationSelectionsPerDay = c.perDay;
        config.maxLocationSelections = c.cap;
        rebuild();
        const GameState next = coordinator->advanceDay(
            newState().copyWith({.locationSelectionsRemainingToday = c.left}));
        EXPECT_EQ(next.locationSelectionsRemainingToday, c.expected);
        // The value at the start of the day includes what was carried over and is not just the
        // daily amount.
        EXPECT_EQ(next.locationSelectionsAtDayStart, c.expected);
    }
}

TEST_F(DayProgressionTest, TheDayAfterTheLastDayIsTheEndingDayAndStaysSo)
{
    // Day 7 is the last ordinary day of the test configuration. Starting just before the day
    // change, a single step is enough to reach the ending day.
    const GameState lastNight =
        newState(Gender::female, TimeOfDay::beforeDayChange)
            .copyWith({.currentDay = 7,
                       .dayOfWeek = DayOfWeek::sunday,
                       .currentLocation = QStringLiteral("park"),
                       .flags = OrderedSet<QString>{QStringLiteral("kotori_leave_today")}});

    const GameState endingDay = coordinator->advanceTime(lastNight);
    EXPECT_EQ(endingDay.currentDay, 8);
    EXPECT_EQ(endingDay.dayOfWeek, DayOfWeek::monday);
    EXPECT_EQ(endingDay.currentTime, TimeOfDay::afterDayChange);
    // The ending day gets no budgets at all; neither the daily amounts nor leftovers apply.
    EXPECT_EQ(endingDay.actionsRemainingToday, 0);
    EXPECT_EQ(endingDay.locationSelectionsRemainingToday, 0);
    EXPECT_EQ(endingDay.locationSelectionsAtDayStart, 0);
    EXPECT_EQ(endingDay.currentLocation, "park");
    // An ordinary day change would drop this flag, as the next test shows, but the change to the
    // ending day keeps it.
    EXPECT_TRUE(endingDay.flags.contains("kotori_leave_today"));

    // A further day change leaves the number at 8, so the game cannot run past the ending day,
    // though the weekday still moves on.
    const GameState again = coordinator->advanceDay(endingDay);
    EXPECT_EQ(again.currentDay, 8);
    EXPECT_EQ(again.dayOfWeek, DayOfWeek::tuesday);
}

TEST_F(DayProgressionTest, ARegularDayChangeDropsOnlyFlagsEndingInLeaveToday)
{
    // The flags hold the text at the end, at the start and in the middle. Only the end counts, so
    // "x_leave_today_y" survives while "shiori_leave_today" goes.
    const GameState evening = newState().copyWith(
        {.flags = OrderedSet<QString>{"a", "kotori_leave_today", "_leave_today_x",
                                      "x_leave_today_y", "shiori_leave_today", "b"}});
    // The remaining flags keep their order.
    EXPECT_EQ(coordinator->advanceDay(evening).flags.values(),
              (QStringList{"a", "_leave_today_x", "x_leave_today_y", "b"}));
}

TEST_F(DayProgressionTest, EachStepAppliesTheRulesOfTheTimeBeingLeft)
{
    // The day end neither moves nor spends, whatever its configuration says.
    config.timeOfDayConfigs[6] = test::timeOfDay(TimeOfDay::dayEnd, TimeOfDay::morning, true, true,
                                                 false, QStringLiteral("park"));
    rebuild();

    struct Case {
        const char* name;
        TimeOfDay from;
        Gender gender;
        std::int64_t actions;
        TimeOfDay expectedTime;
        const char* expectedLocation;
        std::int64_t expectedActions;
    };
    using T = TimeOfDay;
    // The rules belong to the time that is left, not the one reached: leaving the evening costs an
    // action, and leaving the night costs one and also moves the player to a room. The count may
    // go below zero, 0 becoming -1. Any gender but male gets the female room.
    const Case cases[] = {
        {"free time spends an action", T::evening, Gender::female, 3, T::night, "classroom", 2},
        {"no lower bound", T::evening, Gender::female, 0, T::night, "classroom", -1},
        {"automatic time spends nothing", T::earlyMorning, Gender::male, 3, T::morning, "classroom",
         3},
        {"night sends a male player home", T::night, Gender::male, 1, T::dayEnd, "my_room_male", 0},
        {"night sends a female player home", T::night, Gender::female, 1, T::dayEnd,
         "my_room_female", 0},
        {"other: the female room", T::night, Gender::other, 1, T::dayEnd, "my_room_female", 0},
        {"unspecified: the female room", T::night, Gender::unspecified, 1, T::dayEnd,
         "my_room_female", 0},
        {"day end goes to before the day change", T::dayEnd, Gender::female, 2, T::beforeDayChange,
         "classroom", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState before =
            newState(c.gender, c.from).copyWith({.actionsRemainingToday = c.actions});
        const GameState after = coordinator->advanceTime(before);
        EXPECT_EQ(after.currentTime, c.expectedTime);
        EXPECT_EQ(after.currentLocation, c.expectedLocation);
        EXPECT_EQ(after.actionsRemainingToday, c.expectedActions);
        // None of these steps crosses a day change, so day and location selections must stay as
        // they were.
        EXPECT_EQ(after.currentDay, before.currentDay);
        EXPECT_EQ(after.locationSelectionsRemainingToday, before.locationSelectionsRemainingToday);
        // Not strictly greater, because both states can be made within the same tick of the clock.
        EXPECT_GE(after.lastPlayed, before.lastPlayed);
    }
}

TEST_F(DayProgressionTest, AForcedLocationIsNotLookedUp)
{
    // Index 4 is the evening. No such location is registered, so a lookup would fail; the id is
    // taken over as it stands.
    config.timeOfDayConfigs[4].forceLocationOnAdvance = QStringLiteral("nowhere");
    rebuild();
    EXPECT_EQ(
        coordinator->advanceTime(newState(Gender::female, TimeOfDay::evening)).currentLocation,
        "nowhere");
}

TEST_F(DayProgressionTest, ATimeWithoutConfigurationCannotAdvanceButCountsAsFree)
{
    config.timeOfDayConfigs.removeAt(4); // evening
    rebuild();
    const GameState evening = newState(Gender::female, TimeOfDay::evening);

    // Advancing needs the entry to know what comes next, so it fails, while the questions below
    // have a harmless answer without one: not automatic and no calendar.
    EXPECT_EQ(failureOf([&] { coordinator->advanceTime(evening); }),
              "TimeOfDay config not found: TimeOfDay.evening");
    EXPECT_FALSE(coordinator->isAutoProgressTime(TimeOfDay::evening));
    EXPECT_FALSE(coordinator->shouldShowCalendar(TimeOfDay::evening));
    // Because the time counts as free, places are still listed by their own opening times. The
    // classroom and the library are closed in the evening, and the male room is not the player's.
    EXPECT_EQ(locationIds(coordinator->getAvailableLocations(evening)),
              (QStringList{"home", "my_room_female", "park"}));
    EXPECT_EQ(coordinator->moveToLocation(evening, "park").currentLocation, "park");
}

TEST_F(DayProgressionTest, AutomaticAndCalendarTimesComeFromTheConfiguration)
{
    // The two settings are independent: early morning is automatic as well but shows no calendar.
    EXPECT_TRUE(coordinator->isAutoProgressTime(TimeOfDay::afterDayChange));
    EXPECT_TRUE(coordinator->shouldShowCalendar(TimeOfDay::afterDayChange));
    EXPECT_TRUE(coordinator->isAutoProgressTime(TimeOfDay::dayEnd));
    EXPECT_FALSE(coordinator->shouldShowCalendar(TimeOfDay::earlyMorning));
    EXPECT_FALSE(coordinator->isAutoProgressTime(TimeOfDay::evening));
}

TEST_F(DayProgressionTest, JumpingToTheDayEnd)
{
    // At or past the day's end there is nothing to jump to. The whole state comes back equal, so
    // no budget or location changes either.
    for (const TimeOfDay time :
         {TimeOfDay::dayEnd, TimeOfDay::beforeDayChange, TimeOfDay::afterDayChange}) {
        SCOPED_TRACE(enumName(time).toStdString());
        const GameState state = newState(Gender::male, time);
        EXPECT_EQ(coordinator->advanceTimeToDayEnd(state), state);
    }

    // Two actions are set so that the check below can tell that a jump spends none, unlike
    // stepping through evening and night one by one.
    const GameState evening =
        newState(Gender::male, TimeOfDay::evening).copyWith({.actionsRemainingToday = 2});
    const GameState jumped = coordinator->advanceTimeToDayEnd(evening);
    EXPECT_EQ(jumped.currentTime, TimeOfDay::dayEnd);
    // The jump skips the night but still applies its forced location, with the room chosen by
    // gender.
    EXPECT_EQ(jumped.currentLocation, "my_room_male");
    EXPECT_EQ(jumped.actionsRemainingToday, 2);
    EXPECT_EQ(jumped.locationSelectionsRemainingToday, evening.locationSelectionsRemainingToday);

    // Without the night's entry there is no forced location, so the player stays in the classroom
    // and the jump itself still works.
    config.timeOfDayConfigs.removeAt(5); // night
    rebuild();
    EXPECT_EQ(coordinator->advanceTimeToDayEnd(evening).currentLocation, "classroom");
}

TEST_F(DayProgressionTest, MovingFailsInTheOrderOfItsChecks)
{
    using T = TimeOfDay;
    struct Case {
        const char* name;
        TimeOfDay time;
        std::int64_t selections;
        const char* target;
        const char* message;
    };
    // Each case passes the checks before its own: selections, automatic time, known location,
    // opening time. The first one would also fail for being automatic, so its message shows that
    // selections are checked first.
    const Case cases[] = {
        {"no selections, even at an automatic time", T::dayEnd, 0, "park",
         "No location selections remaining today"},
        {"automatic time", T::dayEnd, 1, "park",
         "Cannot move to location at TimeOfDay.dayEnd (automatic progression time)"},
        {"unknown location", T::evening, 1, "nowhere", "Location not found: nowhere"},
        {"closed at this time", T::evening, 1, "classroom",
         "Location classroom is not available at TimeOfDay.evening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState state = newState(Gender::female, c.time)
                                    .copyWith({.locationSelectionsRemainingToday = c.selections});
        EXPECT_EQ(failureOf([&] { coordinator->moveToLocation(state, c.target); }), c.message);
    }
}

TEST_F(DayProgressionTest, MovingSpendsOneSelectionAndResolvesTheRoom)
{
    const GameState morning = newState(Gender::male, TimeOfDay::morning)
                                  .copyWith({.actionsRemainingToday = 4,
                                             .locationSelectionsRemainingToday = 2,
                                             .locationSelectionsAtDayStart = 3});
    // "my_room" is not registered; it stands for the room that fits the player, here the male one.
    const GameState moved = coordinator->moveToLocation(morning, "my_room");
    EXPECT_EQ(moved.currentLocation, "my_room_male");
    EXPECT_EQ(moved.locationSelectionsRemainingToday, 1);
    // Only the remaining count goes down. The value from the start of the day is kept, and a move
    // costs no action.
    EXPECT_EQ(moved.locationSelectionsAtDayStart, 3);
    EXPECT_EQ(moved.actionsRemainingToday, 4);

    // Open on Saturdays only, but the move tests the time alone.
    EXPECT_EQ(coordinator->moveToLocation(morning, "library").currentLocation, "library");
}

TEST_F(DayProgressionTest, OpenLocationsFollowTimeWeekdaySchoolAndThePlayersRoom)
{
    using T = TimeOfDay;
    struct Case {
        const char* name;
        Gender gender;
        DayOfWeek day;
        TimeOfDay time;
        QStringList expected;
    };
    // At a weekday school time all places but the school are hidden, even those open in the
    // morning; on Saturday the same time lists everything open. The weekday limit of the library
    // counts here, unlike in a move. The last two cases list neither room, although the night
    // sends the same players to the female one.
    const Case cases[] = {
        {"automatic time lists nothing", Gender::female, DayOfWeek::monday, T::earlyMorning, {}},
        {"school time lists only the school",
         Gender::female,
         DayOfWeek::monday,
         T::morning,
         {"classroom"}},
        {"weekend morning",
         Gender::male,
         DayOfWeek::saturday,
         T::morning,
         {"classroom", "home", "my_room_male", "library", "park"}},
        {"female evening",
         Gender::female,
         DayOfWeek::monday,
         T::evening,
         {"home", "my_room_female", "park"}},
        {"other: neither room", Gender::other, DayOfWeek::monday, T::evening, {"home", "park"}},
        {"unspecified: neither room",
         Gender::unspecified,
         DayOfWeek::sunday,
         T::night,
         {"home", "park"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState state = newState(c.gender, c.time).copyWith({.dayOfWeek = c.day});
        EXPECT_EQ(locationIds(coordinator->getAvailableLocations(state)), c.expected);
    }
}

TEST(LocationManager, ALaterLocationReplacesAnEarlierOneInItsPlace)
{
    using T = TimeOfDay;
    // Used without the coordinator, so whether the time is a school time is passed in by hand as
    // false.
    LocationManager manager;
    manager.registerDefaultLocations({location("a", LocationType::outdoor, {T::morning}),
                                      location("b", LocationType::outdoor, {T::morning}),
                                      location("a", LocationType::indoor, {T::evening})});
    // The second "a" replaces the type and the opening times together; nothing of the first one is
    // merged in.
    EXPECT_EQ(manager.getLocation("a")->type, LocationType::indoor);
    EXPECT_FALSE(manager.getLocation("c"));

    GameState evening;
    evening.currentTime = T::evening;
    const QList<Location> open = manager.getAvailableLocations(evening, false);
    // The size is checked before the element is read, and a wrong one ends the test.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].id, "a");
    GameState morning;
    morning.currentTime = T::morning;
    // The replaced "a" was open in the morning. If its old times had been kept, it would be listed
    // here ahead of "b".
    EXPECT_EQ(manager.getAvailableLocations(morning, false)[0].id, "b");
}

} // namespace
} // namespace velmoria
