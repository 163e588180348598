/*
 * Checks the rules that decide how a game day goes on: what the hub does next, what location
 * selection shows, which event plays, and when time has to be stepped by hand. The functions under
 * test get a GameState or a list of events and return a decision, so nearly all tests are tables
 * of cases run in a loop. stateAt() and events() build the inputs, and owners() reduces event
 * lists to character ids for comparison. selectEventByPriority stands apart: it also sorts the
 * list it is given and draws from a random generator. The sections follow the day from the hub
 * over location selection and automatic times to the endings.
 */
#include "core/day_flow.h"

#include "core/engine_fixture.h"
#include "helpers/qt_printing.h"
#include "models/errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace velmoria {
namespace {

using T = TimeOfDay;

// Passed to the functions as the ending day, so day 30 is the last ordinary day in these tests.
constexpr std::int64_t endingDay = 31;

// The defaults, three selections and no flags, suit cases that depend on neither. Fields not named
// here keep the values of a default GameState.
GameState stateAt(std::int64_t day, TimeOfDay time, std::int64_t selectionsLeft = 3,
                  const QStringList& flags = {})
{
    OrderedSet<QString> set;
    for (const QString& flag : flags)
        set.insert(flag);
    return GameState{}.copyWith({.currentDay = day,
                                 .currentTime = time,
                                 .flags = set,
                                 .locationSelectionsRemainingToday = selectionsLeft});
}

// Events of their characters, each character its own copy.
QList<EventWithCharacter> events(const QList<std::pair<const char*, std::int64_t>>& list)
{
    QList<EventWithCharacter> result;
    for (const auto& [owner, priority] : list) {
        const QString id = QString::fromLatin1(owner);
        // The event id is derived from the owner, "kotori" giving "kotori_event". Each call makes
        // new objects, so results have to be compared by id and not by pointer.
        result.append({std::make_shared<const Character>(test::character(id, Gender::female)),
                       std::make_shared<const EventDefinition>(
                           test::event(id + QStringLiteral("_event"), priority))});
    }
    return result;
}

// Keeps the order of the list, which the sorting and chaining tests rely on.
QStringList owners(const QList<EventWithCharacter>& list)
{
    QStringList ids;
    for (const EventWithCharacter& entry : list)
        ids << entry.character->id;
    return ids;
}

// ---- The hub ----

struct DecisionCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits, as GoogleTest requires.
    const char* name;
    std::int64_t day;
    std::int64_t selectionsLeft;
    TimeOfDay time;
    // Stands for the "ending_opening_completed" flag, which the test puts into the state.
    bool endingOpeningCompleted;
    HubStep expected;
};

class HubDecisionTest : public testing::TestWithParam<DecisionCase> {};

TEST_P(HubDecisionTest, DecidesByDayKindSelectionsLeftTimeAndFlag)
{
    const DecisionCase& c = GetParam();
    OrderedSet<QString> flags;
    if (c.endingOpeningCompleted)
        flags.insert(QStringLiteral("ending_opening_completed"));
    const GameState state =
        GameState{}.copyWith({.currentDay = c.day,
                              .currentTime = c.time,
                              .flags = flags,
                              .locationSelectionsRemainingToday = c.selectionsLeft});
    // The ending day is judged first: until its opening is done location selection opens even with
    // 0 selections left, and afterwards nothing happens even with 2 left. On other days a
    // remaining selection opens the list at any time. With none left the time decides: morning to
    // night jumps to the day's end, while the day's end and the times around the day change open
    // location selection.
    EXPECT_EQ(decideHubStep(state, endingDay), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    DayFlow, HubDecisionTest,
    testing::Values(
        DecisionCase{"EndingDayNoSelectionLeft", 31, 0, T::morning, false,
                     HubStep::openLocationSelection},
        DecisionCase{"EndingDayAtDayEnd", 31, 0, T::dayEnd, false, HubStep::openLocationSelection},
        DecisionCase{"EndingDayOpened", 31, 0, T::morning, true, HubStep::nothing},
        DecisionCase{"EndingDayOpenedWithSelections", 31, 2, T::morning, true, HubStep::nothing},
        DecisionCase{"SelectionsLeftRegular", 3, 2, T::morning, false,
                     HubStep::openLocationSelection},
        DecisionCase{"SelectionsLeftAutomatic", 3, 1, T::afterDayChange, false,
                     HubStep::openLocationSelection},
        DecisionCase{"NoneLeftEarlyMorning", 3, 0, T::earlyMorning, false, HubStep::jumpToDayEnd},
        DecisionCase{"NoneLeftAfternoon", 3, 0, T::afternoon, false, HubStep::jumpToDayEnd},
        DecisionCase{"NoneLeftNight", 3, 0, T::night, false, HubStep::jumpToDayEnd},
        // The flag means nothing on an ordinary day.
        DecisionCase{"NoneLeftFlagOrdinaryDay", 3, 0, T::evening, true, HubStep::jumpToDayEnd},
        // Past the jump the day's end is location selection's to play: no second jump.
        DecisionCase{"NoneLeftDayEnd", 3, 0, T::dayEnd, false, HubStep::openLocationSelection},
        DecisionCase{"NoneLeftBeforeDayChange", 3, 0, T::beforeDayChange, false,
                     HubStep::openLocationSelection},
        DecisionCase{"NoneLeftAfterDayChange", 3, 0, T::afterDayChange, false,
                     HubStep::openLocationSelection}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// ---- Location selection ----

TEST(DayFlow, TheEndingsOpeningOutranksAnAutomaticTimeAndAFreeTimeShowsTheList)
{
    // The completed opening is looked at before the automatic time, so the second case gives the
    // ending and not the automatic face. The third case shows that a different flag has no such
    // effect.
    const struct {
        const char* name;
        QStringList flags;
        bool automatic;
        SelectionFace face;
    } cases[] = {
        {"opening done at a free time", {"ending_opening_completed"}, false, SelectionFace::ending},
        {"opening done at an automatic time",
         {"ending_opening_completed"},
         true,
         SelectionFace::ending},
        {"an automatic time", {"other_flag"}, true, SelectionFace::automatic},
        {"a free time", {}, false, SelectionFace::list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideSelectionFace(stateAt(endingDay, T::morning, 3, c.flags), c.automatic),
                  c.face);
    }
}

TEST(DayFlow, ConfirmNeedsAPickAndASelectionLeft)
{
    // Both conditions must hold. The pick is tested for being present, not for having text, which
    // is why the last case is enabled.
    const struct {
        std::optional<QString> picked;
        std::int64_t selectionsLeft;
        bool enabled;
    } cases[] = {
        {std::nullopt, 3, false},
        {QStringLiteral("park"), 0, false},
        {QStringLiteral("park"), 1, true},
        // An empty id is still a pick.
        {QString(), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picked.value_or("(none)").toStdString() << " with " << c.selectionsLeft);
        EXPECT_EQ(canConfirmLocation(stateAt(1, T::morning, c.selectionsLeft), c.picked),
                  c.enabled);
    }
}

TEST(DayFlow, APlaceIsStillOpenOnlyWhenListedByItsExactId)
{
    const QList<Location> open = {test::location("classroom", LocationType::school, {}),
                                  test::location("park", LocationType::outdoor, {})};
    // "Park" fails because letter case counts; "library" is simply not in the list.
    const struct {
        const char* id;
        bool open;
    } cases[] = {{"park", true}, {"classroom", true}, {"Park", false}, {"library", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(isStillOpen(open, c.id), c.open);
    }
    EXPECT_FALSE(isStillOpen({}, "park"));
}

TEST(DayFlow, SelectionByPrioritySortsTheListAndDrawsOnlyAmongTheTop)
{
    // Sorting goes from the highest priority down and leaves equal ones in their given order: 5,
    // 20, 20 becomes 20, 20, 5 with kotori still before tsumugi. The draw is then limited to
    // entries that share the top priority.
    const struct {
        const char* name;
        QList<std::pair<const char*, std::int64_t>> offered;
        QStringList sorted;
        std::set<QString> drawn;
    } cases[] = {
        {"one on top, listed last",
         {{"shiori", 5}, {"tsumugi", 10}, {"kotori", 30}},
         {"kotori", "tsumugi", "shiori"},
         {"kotori"}},
        {"a tie on top, equals kept in their order",
         {{"shiori", 5}, {"kotori", 20}, {"tsumugi", 20}},
         {"kotori", "tsumugi", "shiori"},
         {"kotori", "tsumugi"}},
        {"a tie below the top is never drawn",
         {{"kotori", 1}, {"tsumugi", 1}, {"shiori", 2}},
         {"shiori", "kotori", "tsumugi"},
         {"shiori"}},
        {"negative priorities",
         {{"kotori", -3}, {"tsumugi", -1}},
         {"tsumugi", "kotori"},
         {"tsumugi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<QString> seen;
        // Many seeds are needed because a single draw cannot show that both tied events have a
        // chance. The set must match exactly, so an event from below the top fails the case, and
        // so does a tied one that never comes up.
        for (unsigned seed = 1; seed <= 32; ++seed) {
            std::mt19937 random(seed);
            // Built anew for each seed, because the call sorts the list in place and a second
            // round would start from sorted input.
            QList<EventWithCharacter> list = events(c.offered);
            seen.insert(selectEventByPriority(list, random).character->id);
            EXPECT_EQ(owners(list), c.sorted);
        }
        EXPECT_EQ(seen, c.drawn);
    }

    std::mt19937 random(1);
    QList<EventWithCharacter> none;
    // The message is compared as well as the type, so EXPECT_THROW would not be enough here.
    try {
        selectEventByPriority(none, random);
        // Without this line the test would pass silently if nothing were thrown.
        ADD_FAILURE() << "an empty list was accepted";
    } catch (const VelmoriaException& error) {
        EXPECT_EQ(QString(error.what()), "イベントリストが空です");
    }
}

TEST(DayFlow, AnAutomaticTimePlaysTheProtagonistsEventElseTheFirstListed)
{
    // Priorities play no part at an automatic time. The character with the id "player" wins even
    // with priority 0 against 50; without one the first entry is taken, 10 before 50.
    const struct {
        const char* name;
        QList<std::pair<const char*, std::int64_t>> offered;
        const char* chosen;
    } cases[] = {
        {"the protagonist's beats a higher priority listed first",
         {{"kotori", 50}, {"player", 0}},
         "player"},
        {"without the protagonist the first listed, not the highest",
         {{"tsumugi", 10}, {"kotori", 50}},
         "tsumugi"},
        {"a lone event", {{"kotori", 0}}, "kotori"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectAutomaticEvent(events(c.offered)).character->id, c.chosen);
    }
    // As with the draw by priority, an empty list is an error, so callers have to check for events
    // first.
    EXPECT_THROW(selectAutomaticEvent({}), VelmoriaException);
}

TEST(DayFlow, InAChainOnlyTheLastEventMovesTheTime)
{
    // A chain holds the chosen event and its conflicts, so n conflicts give n + 1 links. Every
    // link but the last skips the time advance; otherwise one visit would move the clock several
    // times.
    const struct {
        qsizetype conflicts;
        QList<bool> skips;
    } cases[] = {
        {0, {false}},
        {1, {true, false}},
        {3, {true, true, true, false}},
    };
    const QList<EventWithCharacter> others =
        events({{"tsumugi", 5}, {"shiori", 3}, {"natsuki", 1}});
    const EventWithCharacter chosen = events({{"kotori", 30}}).first();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conflicts);
        const QList<ChainedEvent> chain = chainEvents(chosen, others.first(c.conflicts));
        QList<bool> skips;
        QStringList order;
        for (const ChainedEvent& link : chain) {
            skips << link.skipTimeAdvance;
            order << link.entry.character->id;
        }
        EXPECT_EQ(skips, c.skips);
        // The chosen event opens the chain and the others follow in the order they were given.
        EXPECT_EQ(order, QStringList{"kotori"} + owners(others.first(c.conflicts)));
    }
}

TEST(DayFlow, ACancelledChainOwesTheStepItsFirstEventLeftToTheLast)
{
    const EventWithCharacter chosen = events({{"kotori", 30}}).first();
    const QList<EventWithCharacter> others = events({{"tsumugi", 5}, {"shiori", 3}});
    // The first link tells whether a step is owed. Alone in its chain it moves the time itself, so
    // nothing is left to do. With others behind it, it has left the step to the last link, which a
    // cancelled chain does not reach. The debt is one step, however many links were dropped.
    const struct {
        const char* name;
        QList<ChainedEvent> chain;
        bool owes;
    } cases[] = {
        {"no conflicts: the first event stepped itself", chainEvents(chosen, {}), false},
        {"one conflict", chainEvents(chosen, others.first(1)), true},
        {"two conflicts: still one step", chainEvents(chosen, others), true},
        {"no chain", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cancelledChainOwesAStep(c.chain), c.owes);
    }
}

TEST(DayFlow, TheDayJumpsToItsEndOnlyOnceAnOrdinaryDaysLastSelectionIsSpentAtAFreeTime)
{
    // The jump needs all three: no selections left, a time that is not automatic, and a day other
    // than the ending day. Each refused case breaks just one of them, and day 30 shows that the
    // exception covers day 31 alone.
    const struct {
        const char* name;
        std::int64_t day;
        std::int64_t selectionsLeft;
        bool automatic;
        bool jumps;
    } cases[] = {
        {"the last selection spent", 3, 0, false, true},
        {"a selection left", 3, 1, false, false},
        {"an automatic time reached by the event", 3, 0, true, false},
        {"the ending day", endingDay, 0, false, false},
        {"the day before the ending day", endingDay - 1, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shouldJumpToDayEnd(stateAt(c.day, T::evening, c.selectionsLeft), c.automatic,
                                     endingDay),
                  c.jumps);
    }
}

// ---- Automatic times ----

TEST(DayFlow, AnAutomaticTimePlaysWhatIsOfferedElseStepsOnForAtMostOneCycleOfTimes)
{
    // Taken from the enum, so the limit follows if a time of day is added.
    const qsizetype cycle = qsizetype(enumValues<TimeOfDay>().size());
    // An offered event is looked at before the count, so it plays even at the limit. With nothing
    // offered, the step after cycle - 2 is still taken, and at cycle - 1 the search ends. Without
    // that limit a game with no events at automatic times would step on forever.
    const struct {
        bool offered;
        qsizetype stepsTaken;
        AutoCycleStep next;
    } cases[] = {
        {true, 0, AutoCycleStep::play},
        // Events found on the cycle's last time still play.
        {true, cycle - 1, AutoCycleStep::play},
        {false, 0, AutoCycleStep::advance},
        {false, cycle - 2, AutoCycleStep::advance},
        {false, cycle - 1, AutoCycleStep::stop},
        {false, cycle + 3, AutoCycleStep::stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offered << " after " << c.stepsTaken);
        EXPECT_EQ(decideAutoCycleStep(c.offered, c.stepsTaken), c.next);
    }
}

TEST(DayFlow, AfterAStepAFreeTimeEndsTheStretchAndANewDaysCalendarPausesIt)
{
    // A free time is tested first and stops even when a new day would show its calendar. Among
    // automatic times, the pause needs both a changed day and a calendar.
    const struct {
        const char* name;
        GameState after;
        bool automatic;
        bool showsCalendar;
        AfterAutoStep next;
    } cases[] = {
        {"a free time", stateAt(3, T::morning), false, false, AfterAutoStep::stop},
        {"a free time of a new day", stateAt(4, T::morning), false, true, AfterAutoStep::stop},
        {"a new day with its calendar", stateAt(4, T::afterDayChange), true, true,
         AfterAutoStep::awaitCalendar},
        {"a new day without a calendar", stateAt(4, T::afterDayChange), true, false,
         AfterAutoStep::goOn},
        // The calendar belongs to a new day only.
        {"a calendar time of the same day", stateAt(3, T::afterDayChange), true, true,
         AfterAutoStep::goOn},
        {"another automatic time", stateAt(3, T::beforeDayChange), true, false,
         AfterAutoStep::goOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step always starts from day 3, so the day number in the second state alone tells
        // whether a new day began.
        EXPECT_EQ(decideAfterAutoStep(stateAt(3, T::dayEnd), c.after, c.automatic, c.showsCalendar),
                  c.next);
    }
}

TEST(DayFlow, EventsThatLeftAnAutomaticTimeWhereTheyFoundItOweOneStep)
{
    const GameState before = stateAt(3, T::earlyMorning);
    // Day and time together mark the moment. The first case also lowers the selections from 3 to
    // 1, which does not count as movement, so the step is still owed. It is owed only while the
    // time is automatic, as the last case shows.
    const struct {
        const char* name;
        GameState after;
        bool automatic;
        bool owes;
    } cases[] = {
        {"nothing moved", stateAt(3, T::earlyMorning, 1), true, true},
        {"the time moved", stateAt(3, T::morning), false, false},
        {"the time moved to another automatic time", stateAt(3, T::dayEnd), true, false},
        // The same time of another day is another moment.
        {"a day moved", stateAt(4, T::earlyMorning), true, false},
        {"nothing moved, but the time is free now", stateAt(3, T::earlyMorning), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(owesStepAfterAutomaticEvents(before, c.after, c.automatic), c.owes);
    }
}

// ---- The endings ----

TEST(DayFlow, TheEndingsTakeTheGameOverAtMorningWithEverythingElseKept)
{
    // Morning itself is among the times, so a state that is already right must come through
    // unchanged.
    for (const TimeOfDay time : {T::earlyMorning, T::morning, T::night, T::afterDayChange}) {
        SCOPED_TRACE(enumName(time).toStdString());
        const GameState state = stateAt(endingDay, time, 2, {"ending_opening_completed"});
        const GameState ending = stateForEndings(state);
        EXPECT_EQ(ending.currentTime, T::morning);
        // Putting the old time back must give the original state again. This compares the whole
        // state at once, so a field changed by accident shows up without being listed here.
        EXPECT_EQ(ending.copyWith({.currentTime = time}), state);
    }
}

} // namespace
} // namespace velmoria
