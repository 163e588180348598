/*
 * Builds the small game world that the core tests run in. Free functions fill in a configuration,
 * locations, events, endings, characters and a player with workable defaults, and a test then
 * alters the returned value where it needs something special. The fixture joins these to the
 * engine's objects: it owns the configuration and both registries and hands them to the engine and
 * the coordinator. A test usually takes a state from newState(), passes it through
 * withCharacters(), and gives the result to the engine or the coordinator. A test that alters the
 * configuration has to call rebuild() afterwards.
 */
#pragma once

#include "core/character_manager.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/location_manager.h"
#include "models/character.h"
#include "models/event_definition.h"
#include "models/game_config.h"
#include "models/game_state.h"
#include "models/location.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velmoria::test {

// One time of day of the fixture's cycle.
inline TimeOfDayConfig timeOfDay(TimeOfDay time, TimeOfDay next, bool isAuto, bool consumes,
                                 bool isSchoolTime = false,
                                 std::optional<QString> forcedLocation = std::nullopt)
{
    TimeOfDayConfig config;
    config.timeOfDay = time;
    config.nextTimeOfDay = next;
    config.isAutoProgress = isAuto;
    config.consumeAction = consumes;
    config.isSchoolTime = isSchoolTime;
    config.forceLocationOnAdvance = std::move(forcedLocation);
    return config;
}

// The shipped day: two automatic morning steps (the first shows the calendar), four free times
// that each spend an action (morning and afternoon at school on weekdays, the night sending the
// player home), then the automatic steps through the night.
inline GameConfig cycleConfig()
{
    using T = TimeOfDay;
    GameConfig config;
    config.gameVersion = QStringLiteral("1.0.0");
    config.maxDays = 7;
    config.endingDay = 8;
    // Equals the number of entries below that pass true for consumes: morning, afternoon, evening
    // and night. Adding or dropping such a time means changing this number too.
    config.actionsPerDay = 4;
    config.locationSelectionsPerDay = 3;
    config.maxLocationSelections = 5;
    // Built apart from the list because timeOfDay() has no parameter for showCalendar.
    TimeOfDayConfig afterDayChange = timeOfDay(T::afterDayChange, T::earlyMorning, true, false);
    afterDayChange.showCalendar = true;
    // Each entry's second argument names the entry after it, and the last points back to the
    // first, so the eight times form a closed ring. An entry added in the middle needs the link
    // before it changed as well.
    config.timeOfDayConfigs = {
        afterDayChange,
        timeOfDay(T::earlyMorning, T::morning, true, false),
        timeOfDay(T::morning, T::afternoon, false, true, true),
        timeOfDay(T::afternoon, T::evening, false, true, true),
        timeOfDay(T::evening, T::night, false, true),
        timeOfDay(T::night, T::dayEnd, false, true, false, QStringLiteral("my_room")),
        timeOfDay(T::dayEnd, T::beforeDayChange, true, false),
        timeOfDay(T::beforeDayChange, T::afterDayChange, true, false),
    };
    for (const DayOfWeek day : enumValues<DayOfWeek>()) {
        DayOfWeekConfig weekday;
        weekday.dayOfWeek = day;
        weekday.isSchoolDay = day != DayOfWeek::saturday && day != DayOfWeek::sunday;
        config.dayOfWeekConfigs.append(weekday);
    }
    return config;
}

// The image path follows from the id, so "rooftop" gives assets/backgrounds/rooftop.png. Leaving
// out the days keeps availableDays unset, which is a different value from an empty list of days.
inline Location location(const QString& id, LocationType type, QList<TimeOfDay> times,
                         std::optional<QList<DayOfWeek>> days = std::nullopt)
{
    Location place;
    place.id = id;
    place.type = type;
    place.backgroundImage = QStringLiteral("assets/backgrounds/") + id + QStringLiteral(".png");
    place.availableTimes = std::move(times);
    place.availableDays = std::move(days);
    return place;
}

// The script path follows from the id: "chat" gives scripts/chat.json. No condition, cooldown or
// once-only mark is set here; tests add those to the returned value before giving it to a
// character.
inline EventDefinition event(const QString& id, std::int64_t priority = 0,
                             EventType type = EventType::story)
{
    EventDefinition definition;
    definition.id = id;
    definition.type = type;
    definition.priority = priority;
    definition.scriptFile = QStringLiteral("scripts/") + id + QStringLiteral(".json");
    return definition;
}

// The flags go into the required conditions of an ordinary event() result, so the type stays
// story.
inline EventDefinition eventRequiringFlags(const QString& id, const QStringList& flags,
                                           std::int64_t priority = 0)
{
    EventDefinition definition = event(id, priority);
    definition.requiredConditions.requiredFlags = flags;
    return definition;
}

inline EndingDefinition ending(const QString& id, std::int64_t priority = 0)
{
    EndingDefinition definition;
    definition.id = id;
    definition.priority = priority;
    definition.scriptFile = QStringLiteral("scripts/") + id + QStringLiteral(".json");
    return definition;
}

// The id doubles as the given name in both languages. No relationship types are entered, which
// leaves the character on the defaults for romance.
inline Character character(const QString& id, Gender gender, QList<EventDefinition> events = {})
{
    Character result;
    result.id = id;
    result.familyNameJa = QStringLiteral("姓");
    result.givenNameJa = id;
    result.familyNameEn = QStringLiteral("Family");
    result.givenNameEn = id;
    result.gender = gender;
    result.events = std::move(events);
    return result;
}

inline Player player(Gender gender, const QString& familyName = QStringLiteral("Sato"),
                     const QString& givenName = QStringLiteral("Yu"))
{
    Player protagonist;
    protagonist.familyName = familyName;
    protagonist.givenName = givenName;
    protagonist.gender = gender;
    return protagonist;
}

// The engine's objects over one configuration and one character registry. The MOD registry
// stays unset unless a test makes one: the time, location and event rules never ask it.
class EngineTest : public testing::Test {
protected:
    // The member initialisers below have run by the time this body starts, so rebuild() finds the
    // configuration and both registries in place.
    EngineTest() { rebuild(); }

    // Makes the engine's objects anew, after the configuration has been changed.
    void rebuild()
    {
        // The engine comes first because the coordinator is handed it. The registries are not
        // replaced, so characters registered before a rebuild remain.
        engine = std::make_shared<EventEngine>(characters, config.statusConfig,
                                               config.relationshipConfig);
        coordinator =
            std::make_shared<GameCoordinator>(characters, locations, engine, modManager, config);
    }

    GameState newState(Gender gender = Gender::female, TimeOfDay time = TimeOfDay::morning) const
    {
        return GameState::initial({}, QStringLiteral("classroom"), player(gender), Season::spring,
                                  DayOfWeek::monday)
            .copyWith({.currentTime = time});
    }

    // The state with each character registered and at its starting values.
    GameState withCharacters(GameState state, const QList<Character>& list) const
    {
        // Each registration returns a new state that the next one builds on, so the order of the
        // list is the order of registration.
        for (const Character& each : list)
            state = coordinator->registerCharacter(state, each);
        return state;
    }

    // Gives entries such as "kotori/chat", keeping order and repeats, so that one comparison
    // checks both.
    static QStringList ids(const QList<EventWithCharacter>& events)
    {
        QStringList result;
        for (const EventWithCharacter& entry : events)
            result.append(entry.character->id + u'/' + entry.event->id);
        return result;
    }

    GameConfig config = cycleConfig();
    // Shared with the engine and the coordinator, so a test can add or remove a character here
    // directly.
    std::shared_ptr<CharacterManager> characters = std::make_shared<CharacterManager>();
    std::shared_ptr<LocationManager> locations = std::make_shared<LocationManager>();
    std::shared_ptr<ModManager> modManager;
    std::shared_ptr<EventEngine> engine;
    std::shared_ptr<GameCoordinator> coordinator;
};

} // namespace velmoria::test
