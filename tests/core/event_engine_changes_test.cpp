/*
 * Checks the engine calls that change a game state: flags, variables, stats, relationships and
 * event completion. Each call takes a state and returns a changed copy, so a test builds its start
 * state with the fixture, passes it to the engine and compares the result with what went in. Steps
 * are chained by assigning the result back to the same variable. The stat and relationship calls
 * pass over a character without a state, while an unknown relationship name, or an unknown event
 * of a registered character, throws VelmoriaException.
 */
#include "core/engine_fixture.h"
#include "helpers/qt_printing.h"
#include "models/errors.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using test::character;
using test::event;

class EventEngineChangesTest : public test::EngineTest {
protected:
    static Character withRange(Character base, const QString& stat, std::int64_t min,
                               std::int64_t max)
    {
        base.statRanges.insert(stat, StatRange{min, max});
        return base;
    }

    // Writes the stats straight into the character's state without the engine, so a test can start
    // from values the engine would clamp, such as a trust of 150. The whole map is replaced, and
    // the id must already be in the state, because the result of find is dereferenced.
    static GameState withStats(GameState state, const QString& id, const StatMap& stats)
    {
        OrderedMap<QString, CharacterState> states = state.characters;
        states.insert(id, states.find(id)->copyWith({.stats = stats}));
        return state.copyWith({.characters = states});
    }

    // The reference points into the given state. When that state is a temporary returned by the
    // engine, read from it within the same expression or copy the result into a value, as the
    // tests below do.
    static const CharacterState& stateOf(const GameState& state, const QString& id)
    {
        return *state.characters.find(id);
    }
};

TEST_F(EventEngineChangesTest, FlagsAreASetInInsertionOrder)
{
    const GameState state = newState().copyWith({.flags = OrderedSet<QString>{"a", "b"}});
    // "b" and "a" are already set and keep their places whatever the order of the argument; "c"
    // and "d" are appended.
    EXPECT_EQ(engine->setFlags(state, {"b", "c", "a", "d"}).flags.values(),
              (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(engine->unsetFlags(state, {"a", "missing"}).flags.values(), QStringList{"b"});
    // The given state is left as it was.
    EXPECT_EQ(state.flags.values(), (QStringList{"a", "b"}));
}

TEST_F(EventEngineChangesTest, VariablesKeepTheirPlaceAndTakeValuesOfAnyKind)
{
    const GameState state = newState().copyWith(
        {.variables = OrderedMap<QString, Json>{{"first", 1}, {"second", "two"}}});
    // Setting "first" to null stores a null under its key; it does not remove the variable.
    const GameState changed = engine->setVariables(
        state, {{"new", Json::array({1, 2})}, {"first", Json(nullptr)}, {"real", 2.5}});
    EXPECT_EQ(changed.variables.keys(), (QStringList{"first", "second", "new", "real"}));
    EXPECT_TRUE(changed.variables.find("first")->is_null());
    EXPECT_EQ(*changed.variables.find("new"), Json::array({1, 2}));
    EXPECT_EQ(*changed.variables.find("real"), Json(2.5));
}

TEST_F(EventEngineChangesTest, StatsAreClampedIntoTheirRanges)
{
    struct Case {
        const char* name;
        std::optional<StatRange> range;
        std::int64_t start;
        std::int64_t delta;
        std::int64_t expected;
    };
    // Without a range of its own, a stat is held between -100 and 100 here. An upside-down range
    // still limits by its two ends: with {100, 0}, 90 + 30 = 120 gives 100 and 5 - 30 = -25 gives
    // 0. In the last case the sum does not fit into 64 bits, and the result must still be the
    // upper limit, not a wrapped negative number.
    const Case cases[] = {
        {"own range", StatRange{0, 100}, 90, 30, 100},
        {"own range below", StatRange{0, 100}, 10, -30, 0},
        {"configured maximum without a range", std::nullopt, 90, 30, 100},
        {"configured minimum without a range", std::nullopt, -90, -30, -100},
        {"inside the range", StatRange{0, 100}, 40, 5, 45},
        {"a range written upside down", StatRange{100, 0}, 90, 30, 100},
        {"a range written upside down, below", StatRange{100, 0}, 5, -30, 0},
        {"no overflow past the largest value", std::nullopt, 90,
         std::numeric_limits<std::int64_t>::max(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character kotori = character("kotori", Gender::female);
        if (c.range)
            kotori = withRange(kotori, "affection", c.range->min, c.range->max);
        const GameState state =
            withStats(withCharacters(newState(), {kotori}), "kotori", {{"affection", c.start}});
        EXPECT_EQ(
            stateOf(engine->applyStatChanges(state, "kotori", {{"affection", c.delta}}), "kotori")
                .stats.value("affection"),
            c.expected);
    }
}

TEST_F(EventEngineChangesTest, EveryStatOfTheCharacterIsClampedOnAnyChange)
{
    // The engine is rebuilt so that it works with the new maximum. Trust is not among the changes
    // below, yet it comes down from 150 to 80; intimacy, missing before, counts from 0 and is
    // appended.
    config.statusConfig.defaultMax = 80;
    rebuild();
    const GameState state =
        withStats(withCharacters(newState(), {character("kotori", Gender::female)}), "kotori",
                  {{"trust", 150}, {"affection", 10}});
    const CharacterState changed = stateOf(
        engine->applyStatChanges(state, "kotori", {{"affection", 5}, {"intimacy", 3}}), "kotori");
    EXPECT_EQ(changed.stats.keys(), (QStringList{"trust", "affection", "intimacy"}));
    EXPECT_EQ(changed.stats.value("trust"), 80);
    EXPECT_EQ(changed.stats.value("affection"), 15);
    EXPECT_EQ(changed.stats.value("intimacy"), 3);
}

TEST_F(EventEngineChangesTest, TheRelationshipFollowsTheStatsButDatingStays)
{
    GameState state = withCharacters(newState(), {character("kotori", Gender::female)});
    state = engine->applyStatChanges(state, "kotori", {{"affection", 10}, {"intimacy", 40}});
    EXPECT_EQ(stateOf(state, "kotori").relationship, Relationship::friend_);

    // A relationship set by a script lasts until the next stat change, even an empty one.
    state = engine->setRelationship(state, "kotori", "bestFriend");
    EXPECT_EQ(stateOf(state, "kotori").relationship, Relationship::bestFriend);
    EXPECT_EQ(stateOf(state, "kotori").stats.value("intimacy"), 40);
    state = engine->applyStatChanges(state, "kotori", {});
    EXPECT_EQ(stateOf(state, "kotori").relationship, Relationship::friend_);

    state = engine->setRelationship(state, "kotori", "dating");
    // Affection falls from 10 to -40 here, and the recalculation that undid bestFriend above still
    // leaves dating alone.
    state = engine->applyStatChanges(state, "kotori", {{"affection", -50}});
    EXPECT_EQ(stateOf(state, "kotori").relationship, Relationship::dating);
}

TEST_F(EventEngineChangesTest, ChangesForCharactersWithoutAStateChangeNothing)
{
    const GameState state = withCharacters(
        newState(), {character("kotori", Gender::female), character("shiori", Gender::female)});
    EXPECT_EQ(engine->applyStatChanges(state, "ghost", {{"affection", 5}}), state);
    EXPECT_EQ(engine->setRelationship(state, "ghost", "dating"), state);

    // An id without a state is skipped without stopping the entries after it, and no state is
    // created for it.
    const GameState changed = engine->applyStatChangesFor(
        state, {{"ghost", {{"affection", 5}}}, {"shiori", {{"affection", 7}}}});
    EXPECT_EQ(stateOf(changed, "shiori").stats.value("affection"), 7);
    EXPECT_EQ(stateOf(changed, "kotori"), stateOf(state, "kotori"));
    EXPECT_EQ(changed.characters.keys(), (QStringList{"kotori", "shiori"}));
}

TEST_F(EventEngineChangesTest, AnUnknownRelationshipNameFails)
{
    const GameState state = withCharacters(newState(), {character("kotori", Gender::female)});
    // Names are matched exactly, including case: "dating" is accepted above, "Dating" is not.
    for (const char* name : {"Dating", "best_friend", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(engine->setRelationship(state, "kotori", name), VelmoriaException);
    }
}

TEST_F(EventEngineChangesTest, CompletingRecordsTheKeyEachTimeAndTheDayForCooldowns)
{
    EventDefinition rested = event("rested");
    rested.cooldownDays = 2;
    GameState state =
        withCharacters(newState(), {character("kotori", Gender::female, {rested, event("plain")})});
    state = engine->markEventCompleted(state.copyWith({.currentDay = 4}), "kotori", "rested");
    EXPECT_EQ(state.eventLastExecutedDay.value("kotori_rested"), 4);
    state = engine->markEventCompleted(state.copyWith({.currentDay = 6}), "kotori", "rested");
    state = engine->markEventCompleted(state, "kotori", "plain");
    // The later day replaces the earlier one under the same key, while the list of completed
    // events keeps duplicates. An event without a cooldown leaves no day behind.
    EXPECT_EQ(state.eventLastExecutedDay.value("kotori_rested"), 6);
    EXPECT_FALSE(state.eventLastExecutedDay.contains("kotori_plain"));
    EXPECT_EQ(state.completedEvents,
              (QStringList{"kotori_rested", "kotori_rested", "kotori_plain"}));
}

TEST_F(EventEngineChangesTest, CompletingForAnUnregisteredCharacterOnlyRecordsTheKey)
{
    const GameState state = newState();
    const GameState completed = engine->markEventCompleted(state, "ghost", "boo");
    EXPECT_EQ(completed.completedEvents, QStringList{"ghost_boo"});
    // With the list emptied again the states are equal, so no day or other field was touched.
    EXPECT_EQ(completed.copyWith({.completedEvents = QStringList{}}), state);
}

TEST_F(EventEngineChangesTest, CompletingAnUnknownEventOfARegisteredCharacterFails)
{
    const GameState state = withCharacters(newState(), {character("kotori", Gender::female)});
    try {
        engine->markEventCompleted(state, "kotori", "nope");
        FAIL() << "no failure";
    } catch (const VelmoriaException& error) {
        EXPECT_EQ(error.message(), "Event not found: nope");
    }
}

} // namespace
} // namespace velmoria
