#pragma once

#include "core/character_manager.h"
#include "core/event_engine.h"
#include "models/character.h"
#include "models/event_definition.h"
#include "models/game_state.h"

#include <QList>

#include <memory>

namespace velmoria {

// One ending to play on the ending day.
struct EndingSequence {
    Character character;
    EndingDefinition ending;
    // The character's relationship when the list was made.
    Relationship relationship = Relationship::acquaintance;
};

// Picks the ending each character reaches on the ending day.
class EndingManager {
public:
    EndingManager(std::shared_ptr<const CharacterManager> characterManager,
                  std::shared_ptr<const EventEngine> eventEngine);

    // One ending per unlocked, registered character that reaches one, ordered by relationship
    // from dislike to dating so that the dating endings close the game; equal relationships keep
    // the state's character order.
    QList<EndingSequence> getEndingSequences(const GameState& state) const;

private:
    std::shared_ptr<const CharacterManager> characterManager_;
    std::shared_ptr<const EventEngine> eventEngine_;
};

} // namespace velmoria
