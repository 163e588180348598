/*
 * Asks the character manager about each unlocked character of a game state and the event engine
 * for the ending that character reaches, then orders the finds by relationship. A character for
 * whom either has no answer is left out, so the list can be empty.
 */
#include "ending_manager.h"

#include <algorithm>

namespace velmoria {

EndingManager::EndingManager(std::shared_ptr<const CharacterManager> characterManager,
                             std::shared_ptr<const EventEngine> eventEngine)
    : characterManager_(std::move(characterManager)), eventEngine_(std::move(eventEngine))
{
}

QList<EndingSequence> EndingManager::getEndingSequences(const GameState& state) const
{
    QList<EndingSequence> sequences;
    for (const auto& [characterId, characterState] : state.characters) {
        if (!characterState.isUnlocked)
            continue;
        const std::optional<Character> character = characterManager_->getCharacter(characterId);
        if (!character)
            continue;
        // The relationship is copied from the state into the entry, so sorting needs no second
        // lookup.
        if (std::optional<EndingDefinition> ending =
                eventEngine_->getAvailableEnding(characterId, state))
            sequences.append({*character, *ending, characterState.relationship});
    }
    // Relationship is declared from dislike to dating, so its order is the playing order.
    std::stable_sort(sequences.begin(), sequences.end(),
                     [](const EndingSequence& a, const EndingSequence& b) {
                         return a.relationship < b.relationship;
                     });
    return sequences;
}

} // namespace velmoria
