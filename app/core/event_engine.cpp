/*
 * Filters a character's events and endings against a game state and builds the changed states that
 * playing them calls for. A gate first gathers what one character's checks need, then tests events
 * one by one, and the listings order what passes by priority. The state changes copy the container
 * they touch, edit the copy and hand it to copyWith, so callers must carry on with the returned
 * state. Stat changes follow a fixed order: add, clamp, then derive the relationship from the
 * clamped values.
 */
#include "event_engine.h"

#include "core/priority_order.h"
#include "models/errors.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <limits>

namespace velmoria {

namespace {

// What decides whether the events of one character may run, looked up in the state once: a
// listing tests every event of the character against the same state, so nothing that depends
// only on the character is looked up, or allocated, per event.
class EventGate {
public:
    // The gate keeps a reference to the state and views into its keys, so it must not outlive that
    // state. Both users below keep it within a single call.
    EventGate(const QString& characterId, const GameState& state)
        : state_(state), characterId_(characterId)
    {
        // This flag closes the gate before any lookup: characterState_ stays null, which is what
        // isOpen() tests.
        if (state.flags.contains(characterId + QStringLiteral("_leave_today")))
            return;
        characterState_ = state.characters.find(characterId);
        if (!characterState_)
            return;
        // Keys are "<character id>_<event id>"; the views point into the state's own keys.
        const QString prefix = characterId + u'_';
        // For the character id "anna", the key "anna_picnic" leaves "picnic", ready to compare
        // with an event's own id. An event completed several times ends up as one entry of the
        // set.
        for (const QString& key : state.completedEvents) {
            if (key.startsWith(prefix))
                completedIds_.insert(QStringView(key).sliced(prefix.size()));
        }
        for (const auto& [key, day] : state.eventLastExecutedDay) {
            if (key.startsWith(prefix))
                lastExecutedDays_.insert(QStringView(key).sliced(prefix.size()), day);
        }
    }

    // False for every event while the character has left for the day or has no state.
    bool isOpen() const { return characterState_ != nullptr; }

    bool admits(const EventDefinition& event) const
    {
        // The last step reads the character's stats through characterState_, so a closed gate has
        // to be refused first.
        if (!isOpen())
            return false;
        if (event.onceOnly && completedIds_.contains(event.id))
            return false;
        // With a cooldown of 3, an event last played on day 10 is refused up to day 12 (12 - 10 =
        // 2, below 3) and passes again on day 13. An event without a recorded day passes this
        // check.
        if (event.cooldownDays > 0) {
            const auto lastDay = lastExecutedDays_.constFind(event.id);
            if (lastDay != lastExecutedDays_.cend() &&
                state_.currentDay - *lastDay < event.cooldownDays)
                return false;
        }
        return event.requiredConditions.isSatisfied(state_, characterState_->stats, characterId_,
                                                    std::nullopt);
    }

private:
    const GameState& state_;
    const std::optional<QString> characterId_;
    const CharacterState* characterState_ = nullptr;
    QSet<QStringView> completedIds_;
    QHash<QStringView, std::int64_t> lastExecutedDays_;
};

// Stats can be pushed by content without end; the sum saturates instead of overflowing, and the
// clamp that follows brings it into range anyway.
std::int64_t saturatingAdd(std::int64_t value, std::int64_t delta)
{
    std::int64_t sum = 0;
    // The builtin reports whether the sum failed to fit. That takes two operands of the same sign,
    // so the sign of the delta alone tells which limit was passed.
    if (!__builtin_add_overflow(value, delta, &sum))
        return sum;
    return delta > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
}

// A range written upside down (min above max) still means the span between its two ends.
std::int64_t clampInto(std::int64_t value, std::int64_t low, std::int64_t high)
{
    // std::clamp is undefined when low is above high, so the ends are exchanged first. For a range
    // of 100 to 0, the value 130 becomes 100.
    if (low > high)
        std::swap(low, high);
    return std::clamp(value, low, high);
}

} // namespace

EventEngine::EventEngine(std::shared_ptr<const CharacterManager> characterManager,
                         StatusConfig statusConfig, RelationshipConfig relationshipConfig)
    : characterManager_(std::move(characterManager)), statusConfig_(std::move(statusConfig)),
      relationshipConfig_(relationshipConfig)
{
}

QString EventEngine::eventKey(const QString& characterId, const QString& eventId)
{
    return characterId + u'_' + eventId;
}

// ---- Selection ----

bool EventEngine::canExecuteEvent(const EventDefinition& event, const QString& characterId,
                                  const GameState& state) const
{
    return EventGate(characterId, state).admits(event);
}

QList<EventWithCharacter> EventEngine::getAvailableEvents(const QString& characterId,
                                                          const GameState& state) const
{
    std::optional<Character> registered = characterManager_->getCharacter(characterId);
    const EventGate gate(characterId, state);
    if (!registered || !gate.isOpen())
        return {};
    // The character moves into shared ownership before pointers to its events are taken, because
    // those pointers are valid only while this object lives.
    const auto character = std::make_shared<const Character>(std::move(*registered));
    // Chosen and ordered as pointers; each result then shares the ownership of the character.
    QList<const EventDefinition*> admitted;
    admitted.reserve(character->events.size());
    for (const EventDefinition& event : character->events) {
        if (gate.admits(event))
            admitted.append(&event);
    }
    sortByPriorityDescending(admitted,
                             [](const EventDefinition* event) { return event->priority; });
    QList<EventWithCharacter> available;
    available.reserve(admitted.size());
    // The aliasing constructor makes the pointer refer to the event while counting as an owner of
    // the character, so holding the event alone keeps the whole character alive.
    for (const EventDefinition* event : admitted)
        available.append({character, std::shared_ptr<const EventDefinition>(character, event)});
    return available;
}

std::optional<EndingDefinition> EventEngine::getAvailableEnding(const QString& characterId,
                                                                const GameState& state) const
{
    const std::optional<Character> character = characterManager_->getCharacter(characterId);
    if (!character)
        return std::nullopt;
    // Conditions are tested against the character's stats, so without a state no ending can be
    // judged. Having left for the day does not in itself bar an ending, as the event gate is not
    // used here.
    const CharacterState* characterState = state.characters.find(characterId);
    if (!characterState)
        return std::nullopt;
    QList<const EndingDefinition*> endings;
    endings.reserve(character->endings.size());
    for (const EndingDefinition& ending : character->endings)
        endings.append(&ending);
    sortByPriorityDescending(endings,
                             [](const EndingDefinition* ending) { return ending->priority; });
    // The list runs from the highest priority down, so the first ending that holds is the answer.
    // It is returned as a copy, because the pointers lead into a character that ends with this
    // call.
    for (const EndingDefinition* ending : endings) {
        if (ending->requiredConditions.isSatisfied(state, characterState->stats, characterId,
                                                   std::nullopt))
            return *ending;
    }
    return std::nullopt;
}

// ---- State changes ----

GameState EventEngine::setFlags(const GameState& state, const QStringList& flags) const
{
    OrderedSet<QString> updated = state.flags;
    for (const QString& flag : flags)
        updated.insert(flag);
    return state.copyWith({.flags = updated});
}

GameState EventEngine::unsetFlags(const GameState& state, const QStringList& flags) const
{
    OrderedSet<QString> updated = state.flags;
    for (const QString& flag : flags)
        updated.remove(flag);
    return state.copyWith({.flags = updated});
}

GameState EventEngine::setVariables(const GameState& state,
                                    const OrderedMap<QString, Json>& variables) const
{
    OrderedMap<QString, Json> updated = state.variables;
    for (const auto& [name, value] : variables)
        updated.insert(name, value);
    return state.copyWith({.variables = updated});
}

std::pair<std::int64_t, std::int64_t>
EventEngine::statBounds(const std::optional<Character>& character, const QString& stat) const
{
    if (character) {
        if (const StatRange* range = character->statRanges.find(stat))
            return {range->min, range->max};
    }
    return {statusConfig_.defaultMin, statusConfig_.defaultMax};
}

GameState EventEngine::applyStatChanges(const GameState& state, const QString& characterId,
                                        const StatMap& deltas) const
{
    const CharacterState* characterState = state.characters.find(characterId);
    if (!characterState)
        return state;

    StatMap changed = characterState->stats;
    // A stat the character does not have yet counts from 0, so a delta of 5 gives 5 before
    // clamping.
    for (const auto& [stat, delta] : deltas)
        changed.insert(stat, saturatingAdd(changed.value(stat, 0), delta));

    // Every stat is clamped, not only the changed ones, so a value that content set out of
    // range earlier comes back into range at the character's next change.
    const std::optional<Character> character = characterManager_->getCharacter(characterId);
    StatMap clamped;
    for (const auto& [stat, value] : changed) {
        const auto [low, high] = statBounds(character, stat);
        clamped.insert(stat, clampInto(value, low, high));
    }

    // Deriving the relationship from the clamped stats keeps a value beyond its range from
    // counting. The present relationship goes in as well, because the stats alone cannot tell that
    // the two are already dating.
    const Relationship relationship = CharacterState::calculateRelationship(
        clamped, relationshipConfig_, characterState->relationship);
    OrderedMap<QString, CharacterState> characters = state.characters;
    characters.insert(characterId,
                      characterState->copyWith({.stats = clamped, .relationship = relationship}));
    return state.copyWith({.characters = characters});
}

GameState
EventEngine::applyStatChangesFor(const GameState& state,
                                 const OrderedMap<QString, StatMap>& deltasByCharacter) const
{
    GameState updated = state;
    // Each round starts from the state the previous one returned; starting from the given state
    // every time would keep the last character's changes and lose the others.
    for (const auto& [characterId, deltas] : deltasByCharacter) {
        if (updated.characters.contains(characterId))
            updated = applyStatChanges(updated, characterId, deltas);
    }
    return updated;
}

GameState EventEngine::setRelationship(const GameState& state, const QString& characterId,
                                       const QString& relationshipName) const
{
    const CharacterState* characterState = state.characters.find(characterId);
    if (!characterState)
        return state;
    // The name is checked after the character, so an unknown name fails only for a character who
    // has a state in this game.
    const std::optional<Relationship> relationship = enumFromName<Relationship>(relationshipName);
    if (!relationship)
        throw VelmoriaException(QStringLiteral("Unknown relationship: ") + relationshipName);
    OrderedMap<QString, CharacterState> characters = state.characters;
    characters.insert(characterId, characterState->copyWith({.relationship = *relationship}));
    return state.copyWith({.characters = characters});
}

GameState EventEngine::markEventCompleted(const GameState& state, const QString& characterId,
                                          const QString& eventId) const
{
    const QString key = eventKey(characterId, eventId);
    QStringList completed = state.completedEvents;
    completed.append(key);

    // An unregistered character still gets the completed key, but no day is recorded, since the
    // cooldown cannot be known without the definition.
    const std::optional<Character> character = characterManager_->getCharacter(characterId);
    if (!character)
        return state.copyWith({.completedEvents = completed});

    const auto event =
        std::find_if(character->events.cbegin(), character->events.cend(),
                     [&](const EventDefinition& candidate) { return candidate.id == eventId; });
    if (event == character->events.cend())
        throw VelmoriaException(QStringLiteral("Event not found: ") + eventId);
    if (event->cooldownDays <= 0)
        return state.copyWith({.completedEvents = completed});

    // The day is stored under the same key as the completion, so EventGate finds both by cutting
    // off the same prefix. A replay overwrites the day, and the cooldown counts from the latest
    // play.
    OrderedMap<QString, std::int64_t> lastDays = state.eventLastExecutedDay;
    lastDays.insert(key, state.currentDay);
    return state.copyWith({.completedEvents = completed, .eventLastExecutedDay = lastDays});
}

} // namespace velmoria
