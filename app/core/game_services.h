#pragma once

#include "models/ui_config.h"
#include "services/system_loader.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace velmoria {

class AppLocalizations;
class AssetPreloader;
class AudioContent;
class AudioService;
class BackgroundManager;
class GameOperations;
class ImageCache;
class LocationManager;
class ModManager;
class SaveManager;
class StorageService;

// What start-up makes, complete: the system data and every service and manager of the run. Only
// the start-up procedure builds one, once everything is read, so each accessor answers. The
// application root owns it from then on and releases it at the end of the run.
class GameServices {
public:
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const SystemData& systemData() const { return systemData_; }
    StorageService& storageService() const { return *storage_; }
    // The localisation object start-up chose from the settings' language.
    std::shared_ptr<const AppLocalizations> localizations() const { return localizations_; }
    BackgroundManager& backgroundManager() const { return *backgrounds_; }
    AudioService& audioService() const { return *audio_; }
    AssetPreloader& assetPreloader() const { return *preloader_; }
    // The shared image cache the screens draw from.
    ImageCache& imageCache() const { return *imageCache_; }
    // The MODs, locations, characters and saves, and starting and loading games from them.
    GameOperations& operations() const { return *operations_; }

    // Releases the audio players and the preloaded assets, once; never fails. The services stay
    // usable, silent and with nothing cached.
    QCoro::Task<> dispose();

private:
    friend class GameInitializer;
    explicit GameServices(std::shared_ptr<ImageCache> imageCache);

    SystemData systemData_;
    std::shared_ptr<ImageCache> imageCache_;
    // What the audio service asks of MODs, characters and locations, from the current registries.
    std::unique_ptr<AudioContent> audioContent_;
    std::unique_ptr<StorageService> storage_;
    std::shared_ptr<const AppLocalizations> localizations_;
    std::shared_ptr<ModManager> mods_;
    std::shared_ptr<LocationManager> locations_;
    std::shared_ptr<SaveManager> saves_;
    std::unique_ptr<BackgroundManager> backgrounds_;
    std::unique_ptr<AudioService> audio_;
    std::unique_ptr<AssetPreloader> preloader_;
    std::unique_ptr<GameOperations> operations_;
    bool disposed_ = false;
};

} // namespace velmoria
