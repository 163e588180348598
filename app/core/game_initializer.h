#pragma once

#include "async/completion.h"
#include "models/enums.h"
#include "models/game_state.h"
#include "models/mod_metadata.h"
#include "models/player_config.h"
#include "models/ui_config.h"
#include "services/system_loader.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class AppLocalizations;
class AssetPreloader;
class AudioContent;
class AudioService;
class BackgroundManager;
class CharacterManager;
class EventEngine;
class GameCoordinator;
class ImageCache;
class LocationManager;
class ModManager;
class SaveManager;
class Scheduler;
class StorageService;

// The composition root: builds the long-lived services and managers at start-up and owns them for
// the whole run. The application root owns the one instance and hands it down. Each accessor
// fails with "GameInitializer not initialized" while its object is unset: before start-up has
// made it, and for the audio service and the preloader again after dispose().
class GameInitializer {
public:
    // Start-up reports (step name, message, current count, total).
    using StartupProgress =
        std::function<void(const QString& step, const QString& message, int current, int total)>;
    // Game preparation reports (fraction 0..1, message).
    using GameProgress = std::function<void(double fraction, const QString& message)>;
    // Told the system data as soon as start-up has read it, before anything else starts up.
    using SystemDataListener = std::function<void(const SystemData&)>;

    // Every wait of the services goes through the scheduler, which must outlive the root.
    explicit GameInitializer(Scheduler& scheduler, SystemDataListener onSystemData = {});
    ~GameInitializer();
    GameInitializer(const GameInitializer&) = delete;
    GameInitializer& operator=(const GameInitializer&) = delete;

    bool isInitialized() const { return isInitialized_; }

    QCoro::Task<> initializeWithProgress(StartupProgress progress = {});
    // Scans every MOD root again and replaces the character registry, the event engine and the
    // coordinator; the rest stays.
    QCoro::Task<> reloadMods();
    // Releases the audio service and the preloaded assets; never fails. A start-up still running
    // is let finish first, so that nothing it makes outlives the release.
    QCoro::Task<> dispose();

    QCoro::Task<GameState> startNewGame(GameProgress progress, Player player, Season season,
                                        QStringList characterIds);
    QCoro::Task<std::optional<GameState>> loadGame(std::int64_t slotNumber,
                                                   GameProgress progress = {});
    QCoro::Task<std::optional<GameState>> loadAutoSave(GameProgress progress = {});
    // Never fails.
    QCoro::Task<> preloadGameAssets(QStringList characterIds, GameProgress progress = {});

    QList<Season> getAvailableSeasons() const;
    PlayerConfig getPlayerConfig() const;
    // Every MOD carrying a character that is not a protagonist MOD, valid or not.
    QList<CharacterMod> getAllSelectableModsIncludingInvalid() const;

    const SystemData& systemData() const;
    // The UI configuration as the system loader read it at start-up.
    const UiConfig& uiConfig() const;
    ModManager& modManager() const;
    std::shared_ptr<CharacterManager> characterManager() const;
    std::shared_ptr<LocationManager> locationManager() const;
    std::shared_ptr<EventEngine> eventEngine() const;
    // Shared, so that a running game's provider keeps the one the root holds.
    std::shared_ptr<SaveManager> saveManager() const;
    std::shared_ptr<GameCoordinator> coordinator() const;
    BackgroundManager& backgroundManager() const;
    AudioService& audioService() const;
    AssetPreloader& assetPreloader() const;
    StorageService& storageService() const;
    // The shared image cache the screens draw from; exists for the whole run.
    ImageCache& imageCache() const { return *imageCache_; }
    // The localisation object start-up chose from the settings' language.
    std::shared_ptr<const AppLocalizations> localizations() const { return localizations_; }

private:
    QCoro::Task<> initializeServices(StartupProgress progress);
    void rebuildCharacterSide();
    // A character as its MOD loaded it, personalised for the player and the variables.
    void personaliseCharacter(const QString& id, const Player& player,
                              const OrderedMap<QString, Json>& variables);
    QCoro::Task<std::optional<GameState>> prepareLoadedGame(std::optional<GameState> state,
                                                            GameProgress progress);

    Scheduler& scheduler_;
    SystemDataListener onSystemData_;
    std::unique_ptr<ImageCache> imageCache_;
    std::unique_ptr<AudioContent> audioContent_;
    std::shared_ptr<const AppLocalizations> localizations_;

    std::optional<SystemData> systemData_;
    std::shared_ptr<ModManager> modManager_;
    std::shared_ptr<CharacterManager> characterManager_;
    std::shared_ptr<LocationManager> locationManager_;
    std::shared_ptr<EventEngine> eventEngine_;
    std::shared_ptr<SaveManager> saveManager_;
    std::shared_ptr<GameCoordinator> coordinator_;
    std::unique_ptr<BackgroundManager> backgroundManager_;
    std::unique_ptr<AudioService> audioService_;
    std::unique_ptr<AssetPreloader> assetPreloader_;
    std::unique_ptr<StorageService> storageService_;
    bool isInitialized_ = false;
    // Completes when the start-up under way has ended, however it ended.
    std::optional<Completion<bool>> startingUp_;
};

} // namespace velmoria
