#pragma once

#include "core/location_manager.h"
#include "models/scene.h"
#include "models/scene_kinds.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"

#include <QString>

#include <type_traits>

// How the event screen carries a script's state changes into the running game, for the tests
// that stand in for that screen. Each kind of change has its own order, as the screen has.

namespace velmoria::test {

// A passed scene's changes, or a line's when the tap leaves it, in a scene's own order. A change of
// location also cancels the batting events.
inline void applySceneChanges(GameProvider& game, const QString& characterId, const Scene& scene)
{
    const SceneStateChanges* changes = visitScene(scene, [](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, ChoiceScene> ||
                      std::is_same_v<Kind, UnlockCharacterScene> || std::is_same_v<Kind, EndScene>)
            return static_cast<const SceneStateChanges*>(nullptr);
        else
            return &kind.stateChanges;
    });
    if (!changes)
        return;
    if (changes->flagsSet)
        game.setFlags(*changes->flagsSet);
    if (changes->flagsUnset)
        game.unsetFlags(*changes->flagsUnset);
    if (changes->variables)
        game.setVariables(*changes->variables);
    if (changes->statChanges)
        game.applyStatChanges(characterId, *changes->statChanges);
    if (changes->statChangesFor)
        game.applyStatChangesFor(*changes->statChangesFor);
    if (changes->relationship)
        game.setRelationship(characterId, *changes->relationship);
    if (scene.type() == SceneType::locationChange)
        game.cancelBatting();
}

// A picked option's changes, in the options' own order: stats first.
inline void applyChoiceChanges(GameProvider& game, const QString& characterId,
                               const SceneStateChanges& changes)
{
    if (changes.statChanges)
        game.applyStatChanges(characterId, *changes.statChanges);
    if (changes.statChangesFor)
        game.applyStatChangesFor(*changes.statChangesFor);
    if (changes.flagsSet)
        game.setFlags(*changes.flagsSet);
    if (changes.flagsUnset)
        game.unsetFlags(*changes.flagsUnset);
    if (changes.variables)
        game.setVariables(*changes.variables);
    if (changes.relationship)
        game.setRelationship(characterId, *changes.relationship);
}

// At completion: the End scene's changes as the interpreter kept them, then its batting cancel.
inline void applyEndChanges(GameProvider& game, const QString& characterId,
                            const EventProvider& interpreter)
{
    if (interpreter.endFlagsSet())
        game.setFlags(*interpreter.endFlagsSet());
    if (interpreter.endFlagsUnset())
        game.unsetFlags(*interpreter.endFlagsUnset());
    if (interpreter.endVariables())
        game.setVariables(*interpreter.endVariables());
    if (interpreter.endStatChanges())
        game.applyStatChanges(characterId, *interpreter.endStatChanges());
    if (interpreter.endStatChangesFor())
        game.applyStatChangesFor(*interpreter.endStatChangesFor());
    if (interpreter.endRelationship())
        game.setRelationship(characterId, *interpreter.endRelationship());
    if (interpreter.battingCancel())
        game.cancelBatting();
}

// A script's move: to a known location only, and it cancels the batting events.
inline void applyLocationChange(GameProvider& game, const LocationManager& locations,
                                const QString& locationId)
{
    if (!locations.getLocation(locationId))
        return;
    game.setState(game.gameState().copyWith({.currentLocation = locationId}));
    game.cancelBatting();
}

} // namespace velmoria::test
