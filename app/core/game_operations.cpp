/*
 * Turns the scanned MODs into a playable state for a new or a saved game. Both paths filter the
 * MODs by the player's gender, refill the character registry, write the player's details into the
 * texts of the characters taking part, preload assets and let the coordinator produce the state.
 * They share one registry, which a game start refills in place and a MOD reload replaces along
 * with the event engine and the coordinator.
 */
#include "game_operations.h"

#include "core/character_manager.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/player_text_replacer.h"
#include "core/save_manager.h"
#include "services/asset_preloader.h"
#include "services/system_loader.h"

#include <QSet>

#include <exception>

namespace velmoria {

GameOperations::GameOperations(const SystemData& systemData, std::shared_ptr<ModManager> mods,
                               std::shared_ptr<LocationManager> locations,
                               std::shared_ptr<SaveManager> saves, AssetPreloader& preloader)
    : systemData_(systemData), mods_(std::move(mods)), locations_(std::move(locations)),
      saves_(std::move(saves)), preloader_(preloader)
{
    // Reads the MOD list at once, so the MODs must have been scanned before this object is made.
    rebuildCharacterSide();
}

GameOperations::~GameOperations() = default;

void GameOperations::rebuildCharacterSide()
{
    // The engine holds the registry and the coordinator holds both, so the three are replaced
    // together and in this order; a new registry alone would leave the other two on the old one.
    characters_ = std::make_shared<CharacterManager>(mods_->getAllCharacters());
    events_ = std::make_shared<EventEngine>(characters_, systemData_.gameConfig.statusConfig,
                                            systemData_.gameConfig.relationshipConfig);
    coordinator_ = std::make_shared<GameCoordinator>(characters_, locations_, events_, mods_,
                                                     systemData_.gameConfig);
}

QCoro::Task<> GameOperations::reloadMods()
{
    // When the scan throws, the rebuild is not reached and the present registry, engine and
    // coordinator stay in use.
    co_await mods_->reloadMods();
    rebuildCharacterSide();
}

void GameOperations::personaliseCharacter(const QString& id, const Player& player,
                                          const OrderedMap<QString, Json>& variables)
{
    // Always from the character as its MOD loaded it, never from an earlier game's copy.
    const auto mod = mods_->getModForCharacter(id);
    // Without a MOD character to start from, the registry entry stays as it is.
    if (!mod || !mod->metadata.character)
        return;
    characters_->registerCharacter(PlayerTextReplacer::replaceCharacterPlaceholders(
        *mod->metadata.character, player, variables));
}

// The parameters are taken by value so that the coroutine owns them across its waits.
QCoro::Task<GameState> GameOperations::startNewGame(GameProgress progress, Player player,
                                                    Season season, QStringList characterIds)
{
    mods_->filterModsByPlayerGender(player.gender);
    // Nothing of an earlier game of this run survives: the registry starts from the MODs again.
    characters_->resetTo(mods_->getAllCharacters());
    QList<Character> taking;
    for (const QString& id : characterIds) {
        // Unknown ids are dropped and the order is kept: a, b, c with b unknown gives a, c.
        if (!characters_->getCharacter(id))
            continue;
        personaliseCharacter(id, player, {});
        // Looked up again, because personalising has just replaced the registered character.
        taking.append(*characters_->getCharacter(id));
    }
    // Must precede the coordinator's startNewGame, which adds the player character only if there
    // is one.
    coordinator_->reloadPlayerCharacterSync(player);
    co_await preloadGameAssets(characterIds, progress);
    const QString initialLocation = systemData_.playerConfig.getInitialLocation(player.gender);
    co_return coordinator_->startNewGame(initialLocation, player, season, taking);
}

QCoro::Task<std::optional<GameState>>
GameOperations::prepareLoadedGame(std::optional<GameState> state, GameProgress progress)
{
    // Returns before the filter and the registry are touched, so a load that yields no state
    // changes neither.
    if (!state)
        co_return std::nullopt;
    mods_->filterModsByPlayerGender(state->player.gender);
    characters_->resetTo(mods_->getAllCharacters());
    QStringList ids;
    for (const QString& id : state->characters.keys()) {
        // The player character is not personalised here; the coordinator builds it from the saved
        // player at the end.
        if (id == u"player")
            continue;
        // Listed even when the registry lacks the character, since preloading skips ids without a
        // MOD. Its saved state is not removed here.
        ids.append(id);
        if (characters_->getCharacter(id))
            personaliseCharacter(id, state->player, state->variables);
    }
    co_await preloadGameAssets(ids, progress);
    co_return coordinator_->ensurePlayerCharacterExists(*state);
}

QCoro::Task<std::optional<GameState>> GameOperations::loadGame(std::int64_t slotNumber,
                                                               GameProgress progress)
{
    // Named locals: g++ 12 can destroy a temporary of a co_await expression twice.
    std::optional<GameState> state = co_await saves_->load(slotNumber);
    co_return co_await prepareLoadedGame(std::move(state), progress);
}

QCoro::Task<std::optional<GameState>> GameOperations::loadAutoSave(GameProgress progress)
{
    std::optional<GameState> state = co_await saves_->loadAutoSave();
    co_return co_await prepareLoadedGame(std::move(state), progress);
}

QCoro::Task<> GameOperations::preloadGameAssets(QStringList characterIds, GameProgress progress)
{
    // Preloading is optional: a failure outside the inner try ends it early and the game still
    // starts.
    try {
        AssetCollection all =
            co_await preloader_.collectSystemAssets(systemData_.backgroundConfigs);
        QSet<QString> folders;
        for (const QString& id : characterIds) {
            const auto mod = mods_->getModForCharacter(id);
            if (!mod || folders.contains(mod->modPath))
                continue;
            // Marked before reading, so a folder is tried once even if it fails. Three characters
            // with the paths a, b, a cause two reads.
            folders.insert(mod->modPath);
            try {
                const AssetCollection folder =
                    co_await preloader_.collectDirectoryAssets(mod->modPath);
                // Reached only when the whole folder was read; one that fails adds nothing and the
                // next is still tried.
                all.images += folder.images;
                all.audio += folder.audio;
                all.fonts += folder.fonts;
            } catch (const std::exception&) {
            }
        }
        // A named local: a temporary callback inside the co_await would be destroyed twice.
        const AssetPreloader::ProgressCallback report = [progress](double fraction,
                                                                   const QString& message) {
            if (progress)
                progress(fraction, message);
        };
        // One call for the combined lists, so the reported fraction covers the system's and the
        // MODs' assets together.
        co_await preloader_.precacheAllWithProgress(all.audio, all.fonts, all.images, report);
    } catch (const std::exception&) {
    }
}

QList<CharacterMod> GameOperations::getAllSelectableModsIncludingInvalid() const
{
    QList<CharacterMod> selectable;
    for (const CharacterMod& mod : mods_->getAllMods())
        if (mod.metadata.character && !mod.metadata.isPlayerMod)
            selectable.append(mod);
    return selectable;
}

} // namespace velmoria
