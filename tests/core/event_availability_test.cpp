/*
 * Checks which events, broken promises, interrupting batting events and endings are offered for a
 * given game state. The tests build characters and a state with the fixture, change the state
 * through the engine or the small helpers here, and compare the resulting ids in order. Asking the
 * engine lists one character's events, batting ones included; asking the coordinator gives the
 * ordered list over the characters, without ordinary batting events but with those of broken
 * promises at the day end. States are passed along as values, so several outcomes can be tested
 * from one base state.
 */
#include "core/ending_manager.h"
#include "core/engine_fixture.h"
#include "core/promise_tracker.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmoria {
namespace {

using test::character;
using test::event;
using test::eventRequiringFlags;

class EventAvailabilityTest : public test::EngineTest {
protected:
    // Asks the engine about a single character, which bypasses the coordinator's sorting, its lock
    // check and its handling of broken promises.
    QStringList eventIds(const QString& characterId, const GameState& state) const
    {
        QStringList result;
        for (const EventWithCharacter& each : engine->getAvailableEvents(characterId, state))
            result.append(each.event->id);
        return result;
    }

    // A promise lives in two places that must agree: for "kotori" and "p1", the flag
    // kotori_date_promised_p1 and the variable kotori_promise_p1_day. The day is Json rather than
    // a number so that tests can store values of the wrong kind.
    static GameState withPromise(GameState state, const QString& characterId,
                                 const QString& promiseId, const Json& day)
    {
        OrderedSet<QString> flags = state.flags;
        flags.insert(characterId + "_date_promised_" + promiseId);
        OrderedMap<QString, Json> variables = state.variables;
        // Calling the helper again for the same promise replaces its day, which the broken-promise
        // test uses to move a promise from day 1 to day 2.
        variables.insert(characterId + "_promise_" + promiseId + "_day", day);
        return state.copyWith({.flags = flags, .variables = variables});
    }

    // The character must already be in the state, because the result of find() is used straight
    // away; call it after withCharacters().
    static GameState locked(GameState state, const QString& characterId)
    {
        OrderedMap<QString, CharacterState> states = state.characters;
        states.insert(characterId, states.find(characterId)->copyWith({.isUnlocked = false}));
        return state.copyWith({.characters = states});
    }
};

// An event last run on day 5 with a cooldown of 3 is due again on day 8, counting from the day it
// ran.
TEST_F(EventAvailabilityTest, CooldownsHoldAnEventBackForTheirDays)
{
    EventDefinition rested = event("rested");
    rested.cooldownDays = 3;
    EventDefinition free = event("free");
    characters->registerCharacter(character("kotori", Gender::female, {rested, free}));
    // Both events ran on day 5, so the missing cooldown alone explains why "free" is back at once.
    // The keys join the character's id and the event's id with an underscore.
    const GameState base = withCharacters(newState(), {*characters->getCharacter("kotori")})
                               .copyWith({.eventLastExecutedDay = OrderedMap<QString, std::int64_t>{
                                              {"kotori_rested", 5}, {"kotori_free", 5}}});
    // On day 7 two days have passed, one short of the cooldown; on day 8 three have, and the event
    // returns in its place in the file order.
    for (const auto& [day, expected] :
         {std::pair{5, QStringList{"free"}}, std::pair{7, QStringList{"free"}},
          std::pair{8, QStringList{"rested", "free"}}}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(eventIds("kotori", base.copyWith({.currentDay = day})), expected);
    }
}

TEST_F(EventAvailabilityTest, OnceOnlyEventsStopOnceCompleted)
{
    EventDefinition once = event("once");
    once.onceOnly = true;
    const GameState state =
        withCharacters(newState(), {character("kotori", Gender::female, {once, event("again")})});
    EXPECT_EQ(eventIds("kotori", state), (QStringList{"once", "again"}));

    // Both events are completed, so any difference in the outcome comes from onceOnly.
    const GameState played = engine->markEventCompleted(
        engine->markEventCompleted(state, "kotori", "once"), "kotori", "again");
    EXPECT_EQ(eventIds("kotori", played), QStringList{"again"});

    // A key belongs to the character whose id and event id make it up exactly, also where one
    // character's id begins another's.
    const GameState sisters =
        withCharacters(newState(), {character("kotori", Gender::female, {once}),
                                    character("kotori_b", Gender::female, {once})});
    // Both sisters own an event with the same id, so only the character's part of the key can tell
    // whose was played.
    const GameState sisterPlayed = engine->markEventCompleted(sisters, "kotori_b", "once");
    EXPECT_EQ(eventIds("kotori", sisterPlayed), QStringList{"once"});
    EXPECT_TRUE(eventIds("kotori_b", sisterPlayed).isEmpty());
}

TEST_F(EventAvailabilityTest, NothingOfACharacterWhoLeftTodayOrHasNoState)
{
    // One event of each kind that could slip through: an ordinary one, a batting one and one tied
    // to a promise.
    const Character kotori =
        character("kotori", Gender::female,
                  {event("chat"), event("cut_in", 0, EventType::batting),
                   eventRequiringFlags("make_up", {"kotori_date_promised_p1"})});
    const Character unknown = character("ghost", Gender::female, {event("boo")});
    // In the registry but not in the state, unlike "not_registered" below, which is in neither.
    characters->registerCharacter(unknown);
    GameState state = withCharacters(newState(Gender::female, TimeOfDay::dayEnd), {kotori});
    // A new state starts on day 1, so a promise for day 1 is already broken at the day end. The
    // coordinator could then list make_up either as an ordinary event or through the promise, and
    // the leave flag has to close both ways.
    state = withPromise(state, "kotori", "p1", 1);
    EXPECT_EQ(eventIds("kotori", state), (QStringList{"chat", "cut_in", "make_up"}));

    const GameState gone = engine->setFlags(state, {"kotori_leave_today"});
    EXPECT_TRUE(eventIds("kotori", gone).isEmpty());
    EXPECT_TRUE(coordinator->getAvailableEvents(gone).isEmpty());
    EXPECT_TRUE(eventIds("ghost", state).isEmpty());
    EXPECT_TRUE(eventIds("not_registered", state).isEmpty());
}

TEST_F(EventAvailabilityTest, ConditionsAreTestedWithTheCharactersOwnStats)
{
    EventDefinition close = event("close");
    close.requiredConditions.stats =
        OrderedMap<QString, IntCondition>{{"affection", IntCondition{">=", 50}}};
    const GameState state =
        withCharacters(newState(), {character("kotori", Gender::female, {close}),
                                    character("shiori", Gender::female, {close})});
    // Both characters own the same event. Only kotori's affection changes, so a check against
    // shared stats, or against another character's, would list the event for both or for neither.
    const GameState fond = engine->applyStatChanges(state, "kotori", {{"affection", 60}});
    EXPECT_EQ(eventIds("kotori", fond), QStringList{"close"});
    EXPECT_TRUE(eventIds("shiori", fond).isEmpty());
}

TEST_F(EventAvailabilityTest, EqualPrioritiesKeepTheCharacterAndFileOrder)
{
    // Priority 20 puts second/d first. At 10, first/a goes before second/c because its character
    // was registered earlier, and first/b with 0 comes last. The batting event e has priority 10
    // as well but is no ordinary event, so it is absent.
    const GameState state = withCharacters(
        newState(),
        {character("first", Gender::female, {event("a", 10), event("b", 0)}),
         character("second", Gender::female,
                   {event("c", 10), event("d", 20), event("e", 10, EventType::batting)})});
    EXPECT_EQ(ids(coordinator->getAvailableEvents(state)),
              (QStringList{"second/d", "first/a", "second/c", "first/b"}));
}

TEST_F(EventAvailabilityTest, LockedAndUnregisteredCharactersListNothingOrdinarily)
{
    GameState state =
        withCharacters(newState(), {character("kotori", Gender::female, {event("chat")}),
                                    character("shiori", Gender::female, {event("walk")})});
    // Removes shiori from the registry only. The state still holds her, which shows that being in
    // the state is not enough to be listed.
    characters->removeCharacter("shiori");
    EXPECT_EQ(ids(coordinator->getAvailableEvents(state)), QStringList{"kotori/chat"});
    EXPECT_TRUE(coordinator->getAvailableEvents(locked(state, "kotori")).isEmpty());
}

TEST(PromiseTracker, ReadsPromisesWhoseDueDayIsAWholeNumber)
{
    // An unset day means the variable is not written at all, which differs from a stored null. An
    // unset expected value means that no promise may come out, not a promise without a day.
    struct Case {
        const char* name;
        const char* flag;
        std::optional<Json> day;
        std::optional<std::int64_t> expected;
    };
    // A value such as 1e300 has no fractional part but does not fit into 64 bits, so testing for a
    // whole number is not enough without a range check. The last flag holds the marker twice and
    // can be split in two ways, so it is refused as ambiguous.
    const Case cases[] = {
        {"integer day", "kotori_date_promised_p1", Json(5), 5},
        {"real day written as 5.0", "kotori_date_promised_p1", Json(5.0), 5},
        {"fractional day", "kotori_date_promised_p1", Json(5.5), std::nullopt},
        {"text day", "kotori_date_promised_p1", Json("5"), std::nullopt},
        {"boolean day", "kotori_date_promised_p1", Json(true), std::nullopt},
        {"list day", "kotori_date_promised_p1", Json::array({5}), std::nullopt},
        {"huge real day", "kotori_date_promised_p1", Json(1e300), std::nullopt},
        {"null day", "kotori_date_promised_p1", Json(nullptr), std::nullopt},
        {"missing day", "kotori_date_promised_p1", std::nullopt, std::nullopt},
        {"marker twice", "kotori_date_promised_p1_date_promised_p2", Json(5), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        // The extra flag carries no promise marker and must not add an entry to the result.
        state.flags = OrderedSet<QString>{"unrelated", c.flag};
        if (c.day) {
            // The second variable gives the flag with two markers a day when it is split at its
            // first marker, into "kotori" and "p1_date_promised_p2". Without it, that case would
            // pass merely because no day was found. The other cases do not name that variable.
            state.variables.insert("kotori_promise_p1_day", *c.day);
            state.variables.insert("kotori_promise_p1_date_promised_p2_day", *c.day);
        }
        const QList<PromiseInfo> promises = PromiseTracker().extractPromises(state);
        if (!c.expected) {
            EXPECT_TRUE(promises.isEmpty());
            continue;
        }
        // Stops the test here on a wrong count, since the next line indexes the list.
        ASSERT_EQ(promises.size(), 1);
        // The second field holds the complete flag, not just the promise's id.
        EXPECT_EQ(promises[0], (PromiseInfo{"kotori", c.flag, "p1", *c.expected}));
    }
}

// The day_equals_variable condition and the promise tracker read a day variable by one rule.
TEST(DayVariables, TheDayConditionAndThePromiseTrackerNameTheSameDay)
{
    struct Case {
        const char* name;
        Json value;
        std::optional<std::int64_t> day;
    };
    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    // The cases around the limits guard the conversion. The largest 64-bit integer must come
    // through exactly, which a detour through a double would spoil by rounding it up to 2^63. For
    // the same reason, a real number of 2^63 must be refused, although it compares equal to that
    // largest integer once both are doubles.
    const Case cases[] = {
        {"integer", Json(5), 5},
        {"integral real", Json(5.0), 5},
        {"fractional real", Json(5.5), std::nullopt},
        {"text", Json("5"), std::nullopt},
        {"truth value", Json(true), std::nullopt},
        {"null", Json(nullptr), std::nullopt},
        {"list", Json::array({5}), std::nullopt},
        {"negative integer", Json(-3), -3},
        {"negative integral real", Json(-3.0), -3},
        {"largest integer", Json(int64Max), int64Max},
        {"integer beyond int64", Json(std::uint64_t(int64Max) + 1), std::nullopt},
        {"real at 2^63", Json(9223372036854775808.0), std::nullopt},
        {"huge real", Json(1e300), std::nullopt},
        {"huge negative real", Json(-1e300), std::nullopt},
    };
    // Names the same variable that the tracker derives from the flag kotori_date_promised_p1, so
    // both sides read one stored value.
    EventConditions onTheDay;
    onTheDay.dayEqualsVariable = QStringLiteral("kotori_promise_p1_day");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        state.flags = OrderedSet<QString>{"kotori_date_promised_p1"};
        state.variables.insert("kotori_promise_p1_day", c.value);

        const QList<PromiseInfo> promises = PromiseTracker().extractPromises(state);
        // The condition holds on the day named and on no other.
        for (const std::int64_t day :
             {std::int64_t(4), std::int64_t(5), std::int64_t(6), std::int64_t(-3), int64Max}) {
            // Days 4 and 6 lie on either side of 5, so a condition that meant "from that day on"
            // or "up to that day" would fail here.
            state.currentDay = day;
            // Comparing an unset optional with a number gives false, so an unreadable value is
            // expected to match none of the days tried, while a readable one matches its own day
            // alone.
            EXPECT_EQ(onTheDay.isSatisfied(state, {}, std::nullopt, std::nullopt), c.day == day)
                << "on day " << day;
        }
        if (!c.day) {
            EXPECT_TRUE(promises.isEmpty());
            continue;
        }
        ASSERT_EQ(promises.size(), 1);
        EXPECT_EQ(promises[0].day, *c.day);
    }
}

TEST(PromiseTracker, APromiseIsBrokenFromItsDayUntilItIsKept)
{
    GameState state;
    // Two promises of different characters, due on days 3 and 4, so that one can be kept while the
    // other stays broken.
    state.flags = OrderedSet<QString>{"kotori_date_promised_p1", "shiori_date_promised_p2"};
    state.variables.insert("kotori_promise_p1_day", 3);
    state.variables.insert("shiori_promise_p2_day", 4);
    const PromiseTracker tracker;

    state.currentDay = 2;
    EXPECT_TRUE(tracker.checkBrokenPromises(state).isEmpty());
    // Day 4 is one day past the first promise and exactly the due day of the second. Both count,
    // so the due day itself is included.
    state.currentDay = 4;
    ASSERT_EQ(tracker.checkBrokenPromises(state).size(), 2);
    // The completed flag repeats the character's id and the promise's id, and so settles kotori's
    // promise without touching shiori's.
    state.flags.insert("kotori_date_completed_p1");
    const QList<PromiseInfo> broken = tracker.checkBrokenPromises(state);
    ASSERT_EQ(broken.size(), 1);
    EXPECT_EQ(broken[0].characterId, "shiori");
}

TEST_F(EventAvailabilityTest, ABrokenPromisesEventComesFirstAtTheDayEndUntilItIsKept)
{
    // Shiori is registered first and her event has the same priority as make_up. Plain ordering
    // would therefore put her first, and make_up can lead only because of the broken promise.
    const Character shiori = character("shiori", Gender::female, {event("talk")});
    const Character kotori =
        character("kotori", Gender::female,
                  {event("chat"), eventRequiringFlags("make_up", {"kotori_date_promised_p1"})});
    // Kotori is locked: only the broken promise brings her event in.
    const GameState promised = withPromise(
        locked(withCharacters(newState(Gender::female, TimeOfDay::dayEnd), {shiori, kotori}),
               "kotori"),
        "kotori", "p1", 1);

    // Kotori's chat stays out although her make_up is in: a broken promise brings in the event
    // that requires its flag, not the character's other events.
    EXPECT_EQ(ids(coordinator->getAvailableEvents(promised)),
              (QStringList{"kotori/make_up", "shiori/talk"}));
    // The required flag kotori_date_promised_p1 is still set, so make_up's own condition still
    // holds; it goes because the promise no longer counts as broken.
    const GameState kept = engine->setFlags(promised, {"kotori_date_completed_p1"});
    EXPECT_EQ(ids(coordinator->getAvailableEvents(kept)), QStringList{"shiori/talk"});

    // Before the promised day, and at night, there is nothing broken yet.
    EXPECT_EQ(ids(coordinator->getAvailableEvents(withPromise(promised, "kotori", "p1", 2))),
              QStringList{"shiori/talk"});
    // The promise is overdue here as well, but the time is not the day end, and as a locked
    // character kotori has no ordinary events to list.
    EXPECT_EQ(
        ids(coordinator->getAvailableEvents(promised.copyWith({.currentTime = TimeOfDay::night}))),
        QStringList{"shiori/talk"});
}

TEST_F(EventAvailabilityTest, APromiseEventOfAnUnlockedCharacterIsListedOnceAheadOfItsEquals)
{
    // Shiori is registered first, so among equal priorities her event ordinarily goes ahead of
    // kotori's.
    const Character shiori = character("shiori", Gender::female, {event("talk", 5)});
    const Character kotori =
        character("kotori", Gender::female,
                  {event("chat", 5), eventRequiringFlags("make_up", {"kotori_date_promised_p1"}, 5),
                   event("big", 9)});
    const GameState state =
        withPromise(withCharacters(newState(Gender::female, TimeOfDay::dayEnd), {shiori, kotori}),
                    "kotori", "p1", 1);
    // Priority still rules: big with 9 beats the promise's event with 5. Among the three with 5,
    // make_up moves to the front, and its ordinary entry after chat is dropped so that it does not
    // appear twice.
    EXPECT_EQ(ids(coordinator->getAvailableEvents(state)),
              (QStringList{"kotori/big", "kotori/make_up", "shiori/talk", "kotori/chat"}));

    // At night the same event is an ordinary one, in its ordinary place.
    EXPECT_EQ(
        ids(coordinator->getAvailableEvents(state.copyWith({.currentTime = TimeOfDay::night}))),
        (QStringList{"kotori/big", "shiori/talk", "kotori/chat", "kotori/make_up"}));
}

TEST_F(EventAvailabilityTest, AnEventNamingTwoBrokenPromisesIsListedOncePerPromise)
{
    const Character kotori = character(
        "kotori", Gender::female,
        {eventRequiringFlags("make_up", {"kotori_date_promised_p1", "kotori_date_promised_p2"})});
    GameState state = withCharacters(newState(Gender::female, TimeOfDay::dayEnd), {kotori});
    // Both promises are due on day 1 and so both are broken. Kotori is unlocked, yet her ordinary
    // listing adds no third entry.
    state = withPromise(withPromise(state, "kotori", "p1", 1), "kotori", "p2", 1);
    EXPECT_EQ(ids(coordinator->getAvailableEvents(state)),
              (QStringList{"kotori/make_up", "kotori/make_up"}));
}

TEST_F(EventAvailabilityTest, APromiseDayOfAnyKindNeverBreaksTheListing)
{
    const Character kotori =
        character("kotori", Gender::female,
                  {event("chat"), eventRequiringFlags("make_up", {"kotori_date_promised_p1"})});
    // With kotori locked, make_up can appear only through a broken promise, so the list shows
    // directly whether the stored day was accepted.
    const GameState base =
        locked(withCharacters(newState(Gender::female, TimeOfDay::dayEnd), {kotori}), "kotori");
    // The real 1.0 counts as day 1. The value 0.5 must be refused rather than rounded: as 0 or as
    // 1 it would be due on day 1 and would bring the event in.
    for (const auto& [day, counts] :
         {std::pair{Json(1.0), true}, std::pair{Json("1"), false}, std::pair{Json::object(), false},
          std::pair{Json(0.5), false}}) {
        SCOPED_TRACE(day.dump());
        // Declared outside the macro so that the result can still be compared after the call.
        QList<EventWithCharacter> events;
        EXPECT_NO_THROW(
            events = coordinator->getAvailableEvents(withPromise(base, "kotori", "p1", day)));
        EXPECT_EQ(ids(events), counts ? QStringList{"kotori/make_up"} : QStringList{});
    }
}

class BattingTest : public EventAvailabilityTest {
protected:
    // An unset argument writes no entry, leaving the default for that gender in force. Passing
    // friendship is therefore needed to say that there is no romance.
    static Character withRomance(Character base, std::optional<RelationshipType> towardsMale,
                                 std::optional<RelationshipType> towardsFemale)
    {
        if (towardsMale)
            base.relationshipType.insert("male", *towardsMale);
        if (towardsFemale)
            base.relationshipType.insert("female", *towardsFemale);
        return base;
    }
};

// If the player and the chosen character differ in gender, the trigger holds whatever the other
// character's relationship types are. If they share a gender, it holds when the other character's
// romance goes to the opposite gender and not to theirs.
TEST_F(BattingTest, TheTriggerFollowsThePlayersAndTheCharactersGenders)
{
    constexpr auto romance = RelationshipType::romance;
    constexpr auto friendship = RelationshipType::friendship;
    struct Case {
        const char* name;
        Gender player;
        Gender chosen;
        std::optional<RelationshipType> otherTowardsMale;
        std::optional<RelationshipType> otherTowardsFemale;
        bool expected;
    };
    // In the second case both are male and the other character romances females only, so it holds.
    // Romance for both genders fails because it includes males, and romance for none fails because
    // it lacks females.
    const Case cases[] = {
        {"player not of the chosen's gender", Gender::female, Gender::male, friendship, friendship,
         true},
        {"romance for females only", Gender::male, Gender::male, friendship, romance, true},
        {"romance for males only", Gender::male, Gender::male, romance, friendship, false},
        {"romance for both (the default)", Gender::male, Gender::male, std::nullopt, std::nullopt,
         false},
        {"romance for none", Gender::male, Gender::male, friendship, friendship, false},
        {"female pair, romance for males only", Gender::female, Gender::female, romance, friendship,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Character other = withRomance(character("other", Gender::female), c.otherTowardsMale,
                                            c.otherTowardsFemale);
        EXPECT_EQ(
            GameCoordinator::matchesBattingTrigger(other, character("chosen", c.chosen), c.player),
            c.expected);
    }
}

TEST_F(BattingTest, EachOtherListedCharacterBringsItsBestAvailableBattingEvent)
{
    // Has the highest priority of kotori's batting events but is completed below, so choosing by
    // priority before checking availability would wrongly pick it.
    EventDefinition spent = event("spent", 50, EventType::batting);
    spent.onceOnly = true;
    // The hero is male and the player female, so the gender rule lets every other character
    // interrupt, and the result depends on the listed events alone.
    const Character hero = character("sota", Gender::male, {event("date", 10)});
    const Character kotori = character("kotori", Gender::female,
                                       {event("chat"), event("cut_in", 1, EventType::batting),
                                        event("storm_in", 3, EventType::batting), spent});
    const Character shiori =
        character("shiori", Gender::female, {event("walk"), event("glare", 7, EventType::batting)});
    const Character tsumugi =
        character("tsumugi", Gender::female, {event("quiet", 0, EventType::batting)});
    GameState state = withCharacters(newState(Gender::female), {hero, kotori, shiori, tsumugi});
    state = engine->markEventCompleted(state, "kotori", "spent");

    const QList<EventWithCharacter> available = coordinator->getAvailableEvents(state);
    // Tsumugi has no ordinary event listed, so she does not interrupt.
    EXPECT_EQ(ids(available), (QStringList{"sota/date", "kotori/chat", "shiori/walk"}));
    // Each character brings one event: kotori's storm_in with 3 beats her cut_in with 1, and
    // shiori has glare with 7. The result is ordered by priority, so shiori comes first although
    // kotori is ahead of her in the available list.
    EXPECT_EQ(ids(coordinator->getBattingEventsForConflict(available, available[0], state)),
              (QStringList{"shiori/glare", "kotori/storm_in"}));
}

TEST_F(BattingTest, NoConflictsForThePlayersOwnEventOrASingleEvent)
{
    // The id "player" marks the player's own events. The player is male and this character female,
    // so the gender rule would let kotori interrupt; the id is what prevents it.
    const Character self = character("player", Gender::female, {event("diary", 10)});
    const Character kotori = character("kotori", Gender::female,
                                       {event("chat"), event("cut_in", 0, EventType::batting)});
    const GameState state = withCharacters(newState(Gender::male), {self, kotori});
    const QList<EventWithCharacter> available = coordinator->getAvailableEvents(state);
    // Confirms the order before the checks below index the list, as they depend on the diary being
    // first and the chat second.
    ASSERT_EQ(ids(available), (QStringList{"player/diary", "kotori/chat"}));

    EXPECT_TRUE(coordinator->getBattingEventsForConflict(available, available[0], state).isEmpty());
    // The list holds just the chosen event, so there is no other character left to interrupt.
    EXPECT_TRUE(
        coordinator->getBattingEventsForConflict({available[1]}, available[1], state).isEmpty());
}

class EndingTest : public EventAvailabilityTest {
protected:
    static Character withEndings(Character base, QList<EndingDefinition> endings)
    {
        base.endings = std::move(endings);
        return base;
    }

    static EndingDefinition endingRequiring(const QString& id, const QString& flag,
                                            std::int64_t priority)
    {
        EndingDefinition definition = test::ending(id, priority);
        definition.requiredConditions.requiredFlags = QStringList{flag};
        return definition;
    }

    // Joins character, ending and relationship, as in "pal/pal_end/friend", so one comparison
    // covers the order and all three values.
    static QStringList sequenceIds(const QList<EndingSequence>& sequences)
    {
        QStringList result;
        for (const EndingSequence& each : sequences)
            result.append(each.character.id + u'/' + each.ending.id + u'/' +
                          enumName(each.relationship));
        return result;
    }
};

TEST_F(EndingTest, EndingsComeBackOrderedFromDislikeToDating)
{
    // Gives each character a single ending without conditions, so that relationship and lock alone
    // decide what comes back.
    const auto plain = [](const QString& id) {
        return withEndings(character(id, Gender::female), {test::ending(id + "_end")});
    };
    // The lover is registered before the rival, the reverse of the expected result, so
    // registration order cannot pass for the right one. The character without endings must drop
    // out without leaving a gap.
    GameState state =
        withCharacters(newState(), {plain("lover"), plain("rival"), plain("pal"), plain("pal2"),
                                    plain("shy"), character("nobody", Gender::female)});
    state = engine->setRelationship(state, "lover", "dating");
    state = engine->setRelationship(state, "rival", "dislike");
    state = engine->setRelationship(state, "pal", "friend");
    // Has the same relationship as pal, so these two must keep their registration order.
    state = engine->setRelationship(state, "pal2", "friend");
    state = locked(state, "shy");

    // The fixture makes no ending manager, so the test builds one over the same registry and
    // engine that hold its characters.
    const EndingManager endings(characters, engine);
    EXPECT_EQ(sequenceIds(endings.getEndingSequences(state)),
              (QStringList{"rival/rival_end/dislike", "pal/pal_end/friend", "pal2/pal2_end/friend",
                           "lover/lover_end/dating"}));
}

TEST_F(EndingTest, EachCharacterReachesItsHighestPriorityEndingWhoseConditionsHold)
{
    // Without the secret flag the ending with priority 9 is barred, and the two with 5 tie, so the
    // one listed first wins. Placing "normal" at the front shows that file order decides only
    // between equals.
    const Character kotori =
        withEndings(character("kotori", Gender::female),
                    {test::ending("normal", 0), endingRequiring("true", "kotori_secret", 9),
                     test::ending("good", 5), test::ending("also_good", 5)});
    const GameState state = withCharacters(newState(), {kotori});
    // The result is used without a check, so these two lines rely on an ending being found.
    EXPECT_EQ(engine->getAvailableEnding("kotori", state)->id, "good");
    EXPECT_EQ(engine->getAvailableEnding("kotori", engine->setFlags(state, {"kotori_secret"}))->id,
              "true");
    // Kotori is still registered but the fresh state does not contain her, so no ending is
    // returned even though "normal" has no conditions.
    EXPECT_FALSE(engine->getAvailableEnding("kotori", newState()));
    EXPECT_FALSE(engine->getAvailableEnding("unknown", state));
}

} // namespace
} // namespace velmoria
