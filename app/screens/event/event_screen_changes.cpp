// The event screen's change orders: what a scene, a pick, the end and a move write into the game.

#include "event_screen.h"

#include "core/location_manager.h"

#include <type_traits>

namespace velmoria {

namespace {

// The six parts of a scene's changes, in a scene's order.
void applyInSceneOrder(GameProvider& game, const QString& characterId,
                       const SceneStateChanges& changes)
{
    // Parts that are not set make no call at all. The unset call follows the set call, so it has
    // the last word on a flag named in both.
    if (changes.flagsSet)
        game.setFlags(*changes.flagsSet);
    if (changes.flagsUnset)
        game.unsetFlags(*changes.flagsUnset);
    if (changes.variables)
        game.setVariables(*changes.variables);
    if (changes.statChanges)
        game.applyStatChanges(characterId, *changes.statChanges);
    if (changes.statChangesFor)
        game.applyStatChangesFor(*changes.statChangesFor);
    if (changes.relationship)
        game.setRelationship(characterId, *changes.relationship);
}

} // namespace

// Finds the change set inside the scene, if its kind carries one, and applies it in one batch.
// Choice, unlock and end scenes leave here without opening a batch.
void EventScreenState::applySceneStateChanges(GameProvider& game, const QString& characterId,
                                              const Scene& scene)
{
    // The pointer is used after the visit, so it has to point into the scene itself and not into a
    // copy.
    const SceneStateChanges* changes = visitScene(scene, [](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        // These kinds are sorted out at compile time because the other branch needs a stateChanges
        // member. The cast gives both branches the same return type.
        if constexpr (std::is_same_v<Kind, ChoiceScene> ||
                      std::is_same_v<Kind, UnlockCharacterScene> || std::is_same_v<Kind, EndScene>)
            return static_cast<const SceneStateChanges*>(nullptr);
        else
            return &kind.stateChanges;
    });
    if (!changes)
        return;
    game.batch([&] {
        applyInSceneOrder(game, characterId, *changes);
        if (scene.type() == SceneType::locationChange)
            game.cancelBatting();
    });
}

// Runs stats before flags and variables, unlike applyInSceneOrder, which starts with the flags.
// Calling that helper here would change the order in which the game receives a pick's changes.
void EventScreenState::applyChoiceChanges(GameProvider& game, const QString& characterId,
                                          const SceneStateChanges& changes)
{
    game.batch([&] {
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
    });
}

void EventScreenState::applyEndChanges(GameProvider& game, const QString& characterId,
                                       const EventDefinition& event,
                                       const EventProvider& interpreter)
{
    // The interpreter's end values are gathered into an ordinary change set before the batch
    // opens, so an event's end goes through the same helper and order as a scene.
    SceneStateChanges end;
    end.flagsSet = interpreter.endFlagsSet();
    end.flagsUnset = interpreter.endFlagsUnset();
    end.variables = interpreter.endVariables();
    end.statChanges = interpreter.endStatChanges();
    end.statChangesFor = interpreter.endStatChangesFor();
    end.relationship = interpreter.endRelationship();
    game.batch([&] {
        applyInSceneOrder(game, characterId, end);
        if (interpreter.battingCancel())
            game.cancelBatting();
        // An ending event is not recorded as completed; another event is, after its changes and in
        // the same batch.
        if (!event.isEndingEvent)
            game.markEventCompleted(characterId, event.id);
    });
}

// Returns the track to play, or nothing. Nothing can mean an unknown location, where the game is
// left untouched, or a move that keeps the current music.
std::optional<QString> EventScreenState::applyLocationChange(GameProvider& game,
                                                             const LocationManager& locations,
                                                             const QString& locationId)
{
    const std::optional<Location> location = locations.getLocation(locationId);
    if (!location)
        return std::nullopt;
    const bool musicFromLocation = game.gameState().currentBgmSource == BgmSource::location;
    std::optional<QString> music;
    game.batch([&] {
        game.setState(game.gameState().copyWith({.currentLocation = locationId}));
        if (musicFromLocation)
            music = location->getBgm(game.gameState().season);
        // The copy starts from the game's state as it is now, so it keeps the location set above.
        // A copy taken before the move would put the old location back.
        if (music)
            game.setState(game.gameState().copyWith(
                {.currentBgmSource = BgmSource::location, .currentBgm = *music}));
        game.cancelBatting();
    });
    return music;
}

} // namespace velmoria
