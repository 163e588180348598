#pragma once

#include "models/enums.h"
#include "models/game_state.h"
#include "models/mod_metadata.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class AssetPreloader;
class CharacterManager;
class EventEngine;
class GameCoordinator;
class LocationManager;
class ModManager;
class SaveManager;
struct SystemData;

// What starts a game from the content start-up read: a new game, a saved slot, the autosave, and
// the reload of every MOD. Owns the character side (the character registry, the event engine and
// the coordinator), which a reload replaces, and hands it to a running game.
class GameOperations {
public:
    // Game preparation reports (fraction 0..1, message).
    using GameProgress = std::function<void(double fraction, const QString& message)>;

    // Every collaborator outlives this object.
    GameOperations(const SystemData& systemData, std::shared_ptr<ModManager> mods,
                   std::shared_ptr<LocationManager> locations, std::shared_ptr<SaveManager> saves,
                   AssetPreloader& preloader);
    ~GameOperations();
    GameOperations(const GameOperations&) = delete;
    GameOperations& operator=(const GameOperations&) = delete;

    QCoro::Task<GameState> startNewGame(GameProgress progress, Player player, Season season,
                                        QStringList characterIds);
    QCoro::Task<std::optional<GameState>> loadGame(std::int64_t slotNumber,
                                                   GameProgress progress = {});
    QCoro::Task<std::optional<GameState>> loadAutoSave(GameProgress progress = {});
    // Scans every MOD root again and replaces the character registry, the event engine and the
    // coordinator; the rest stays.
    QCoro::Task<> reloadMods();
    // Every MOD carrying a character that is not a protagonist MOD, valid or not.
    QList<CharacterMod> getAllSelectableModsIncludingInvalid() const;

    ModManager& modManager() const { return *mods_; }
    // Shared, so that a running game keeps the ones it started with across a reload.
    std::shared_ptr<CharacterManager> characterManager() const { return characters_; }
    std::shared_ptr<EventEngine> eventEngine() const { return events_; }
    std::shared_ptr<GameCoordinator> coordinator() const { return coordinator_; }
    std::shared_ptr<LocationManager> locationManager() const { return locations_; }
    std::shared_ptr<SaveManager> saveManager() const { return saves_; }

private:
    void rebuildCharacterSide();
    // A character as its MOD loaded it, personalised for the player and the variables.
    void personaliseCharacter(const QString& id, const Player& player,
                              const OrderedMap<QString, Json>& variables);
    QCoro::Task<std::optional<GameState>> prepareLoadedGame(std::optional<GameState> state,
                                                            GameProgress progress);
    // Reads the system's assets and those of the characters' MODs into the caches; never fails.
    QCoro::Task<> preloadGameAssets(QStringList characterIds, GameProgress progress);

    const SystemData& systemData_;
    std::shared_ptr<ModManager> mods_;
    std::shared_ptr<LocationManager> locations_;
    std::shared_ptr<SaveManager> saves_;
    AssetPreloader& preloader_;
    std::shared_ptr<CharacterManager> characters_;
    std::shared_ptr<EventEngine> events_;
    std::shared_ptr<GameCoordinator> coordinator_;
};

} // namespace velmoria
