#pragma once

#include "core/character_manager.h"
#include "models/character.h"
#include "models/event_definition.h"
#include "models/game_config.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace velmoria {

// An available event together with the character it belongs to; the element of every event
// list handed between the engine, location selection and the event screen.
struct EventWithCharacter {
    // Shared: a character's many events point at one copy of it.
    std::shared_ptr<const Character> character;
    // One of the character's own events, owned with the character it belongs to, so that a
    // listing copies no definition.
    std::shared_ptr<const EventDefinition> event;
};

// Decides which of a character's events and endings may play, and makes the state changes that
// scenes and choices ask for. Every operation is pure: it reads a state and returns a new one
// (or a list), leaving the given state as it was.
//
// An event is known in a state by its key "<character id>_<event id>".
class EventEngine {
public:
    EventEngine(std::shared_ptr<const CharacterManager> characterManager, StatusConfig statusConfig,
                RelationshipConfig relationshipConfig);

    static QString eventKey(const QString& characterId, const QString& eventId);

    // ---- Selection ----

    // Not while the character has left for the day, not again once completed when once-only,
    // not before its cooldown has passed, not without a state for the character, and only when
    // its conditions hold for the character's stats.
    bool canExecuteEvent(const EventDefinition& event, const QString& characterId,
                         const GameState& state) const;
    // The character's events that may play now, each with the character, highest priority
    // first, ties in file order. Empty for a character that is not registered.
    QList<EventWithCharacter> getAvailableEvents(const QString& characterId,
                                                 const GameState& state) const;
    // The highest-priority ending whose conditions hold (ties in file order), or none.
    std::optional<EndingDefinition> getAvailableEnding(const QString& characterId,
                                                       const GameState& state) const;

    // ---- State changes ----

    // New flags go last; flags already set keep their place.
    GameState setFlags(const GameState& state, const QStringList& flags) const;
    GameState unsetFlags(const GameState& state, const QStringList& flags) const;
    // An existing name keeps its place and takes the new value; values are stored as given.
    GameState setVariables(const GameState& state,
                           const OrderedMap<QString, Json>& variables) const;
    // Adds the deltas, clamps every stat of the character into its range and recomputes the
    // relationship from the stats (dating stays dating). A character without a state in the
    // game is left alone.
    GameState applyStatChanges(const GameState& state, const QString& characterId,
                               const StatMap& deltas) const;
    GameState applyStatChangesFor(const GameState& state,
                                  const OrderedMap<QString, StatMap>& deltasByCharacter) const;
    // Sets the relationship by its exact name without recomputing; fails on an unknown name.
    GameState setRelationship(const GameState& state, const QString& characterId,
                              const QString& relationshipName) const;
    // Appends the event's key to the completed events (again each time it plays) and records
    // the day for an event with a cooldown. Fails with "Event not found: <id>" when a registered
    // character has no such event.
    GameState markEventCompleted(const GameState& state, const QString& characterId,
                                 const QString& eventId) const;

private:
    // The bounds of a stat: the character's own range for it, else the configured defaults.
    std::pair<std::int64_t, std::int64_t> statBounds(const std::optional<Character>& character,
                                                     const QString& stat) const;

    std::shared_ptr<const CharacterManager> characterManager_;
    StatusConfig statusConfig_;
    RelationshipConfig relationshipConfig_;
};

} // namespace velmoria
