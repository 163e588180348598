/*
 * Start-up runs as two coroutines. The outer one admits one run at a time and decides at its end
 * whether the finished services go to the hand-over callback or are disposed. The inner one is
 * static and builds the services in order of need: system data, settings, MODs, then what depends
 * on them. It reaches the initializer only through a guarded callback, so it can finish after the
 * initializer is gone.
 */
#include "game_initializer.h"

#include "async/scheduler.h"
#include "core/background_manager.h"
#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/save_manager.h"
#include "l10n/app_localizations.h"
#include "services/asset_preloader.h"
#include "services/audio_content.h"
#include "services/audio_service.h"
#include "services/image_cache.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/storage_service.h"

#include <exception>

namespace velmoria {

GameInitializer::GameInitializer(Scheduler& scheduler, HandOver handOver,
                                 SystemDataListener onSystemData)
    : scheduler_(scheduler), handOver_(std::move(handOver)), onSystemData_(std::move(onSystemData)),
      imageCache_(std::make_shared<ImageCache>())
{
}

GameInitializer::~GameInitializer() = default;

QCoro::Task<> GameInitializer::initializeWithProgress(StartupProgress progress)
{
    if (handedOver_ || closed_)
        co_return;
    if (startingUp_) {
        // A local copy, because the run resets the member before it completes. This second caller
        // returns normally even when that run failed; the exception goes to the first caller.
        const Completion<bool> running = *startingUp_;
        co_await running;
        co_return;
    }
    const Completion<bool> ended;
    startingUp_ = ended;
    // Taken before the first wait: the initializer may be gone after it, so the members are
    // touched only once this has been tested.
    const AliveGuard alive = alive_.guard();
    std::unique_ptr<GameServices> services;
    try {
        // Named locals: g++ 12 can destroy a temporary of a co_await expression twice.
        std::shared_ptr<ImageCache> imageCache = imageCache_;
        // The listener is the initializer's: it hears only while the initializer is there.
        const SystemDataListener tell = [this, alive](const SystemData& data) {
            if (alive && !closed_ && onSystemData_)
                onSystemData_(data);
        };
        QCoro::Task<std::unique_ptr<GameServices>> building =
            build(scheduler_, std::move(imageCache), tell, std::move(progress));
        services = co_await std::move(building);
    } catch (...) {
        // Cleared before the completion fires, so that a caller it wakes finds no run in progress
        // and can start one.
        if (alive)
            startingUp_.reset();
        ended.complete(false);
        throw;
    }
    // The disposal is awaited before the completion fires, so whoever waits on what close()
    // returned resumes after the release.
    if (!alive || closed_) {
        co_await services->dispose();
        ended.complete(false);
        co_return;
    }
    // The state is settled before the callback runs, and after it only locals are used.
    startingUp_.reset();
    handedOver_ = true;
    handOver_(std::move(services));
    ended.complete(true);
}

std::optional<Completion<bool>> GameInitializer::close()
{
    closed_ = true;
    return startingUp_;
}

QCoro::Task<std::unique_ptr<GameServices>>
GameInitializer::build(Scheduler& scheduler, std::shared_ptr<ImageCache> imageCache,
                       SystemDataListener onSystemData, StartupProgress progress)
{
    std::unique_ptr<GameServices> made(new GameServices(std::move(imageCache)));
    GameServices& services = *made;
    const SystemLoader systemLoader;
    services.systemData_ = co_await systemLoader.loadSystemData();
    // Refers into the heap object, not to a local copy, because GameOperations keeps this
    // reference after the coroutine has ended.
    const SystemData& systemData = services.systemData_;
    if (onSystemData)
        onSystemData(systemData);

    services.storage_ = std::make_unique<StorageService>();
    const AppSettings settings = co_await services.storage_->loadSettings();
    services.localizations_ = localizationsFor(settings.language);

    // The audio players are created now and settle while the MODs are read, which needs no
    // sound. The service is handed out after the scan; its first sound waits out whatever is
    // left of the settling.
    auto audio = std::make_unique<AudioService>(scheduler, *services.audioContent_,
                                                systemData.uiConfig.audioFadeConfig);
    // A QCoro task starts running when it is created; awaiting it here would put the settling
    // ahead of the scan.
    QCoro::Task<> audioReady = audio->createPlayers();

    const FileService files;
    co_await files.moveFormerDlcMods();
    services.mods_ = std::make_shared<ModManager>(std::make_unique<ModLoader>(
        files, ModValidator(files, systemData.gameConfig, systemData.listedLocationIds),
        services.localizations_, scheduler));
    // A named local: a temporary callback inside the co_await would be destroyed twice.
    const ModLoader::ProgressCallback modProgress = [progress](const QString& name, int current,
                                                               int total) {
        if (progress)
            progress(QStringLiteral("mod_loading"), name, current, total);
    };
    std::exception_ptr scanFailure;
    try {
        co_await services.mods_->initializeWithProgress(modProgress);
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the exception is kept and the release
        // follows below.
        scanFailure = std::current_exception();
    }
    if (scanFailure) {
        // A failed start-up keeps no audio service: the players made meanwhile are released.
        try {
            // A failure of the players is swallowed here, so that the scan's failure is the one
            // reported.
            co_await std::move(audioReady);
        } catch (const std::exception&) {
        }
        co_await audio->dispose();
        std::rethrow_exception(scanFailure);
    }

    services.locations_ = std::make_shared<LocationManager>();
    services.locations_->registerDefaultLocations(systemData.locations);
    services.saves_ = std::make_shared<SaveManager>(*services.storage_, systemData.gameConfig);
    services.backgrounds_ = std::make_unique<BackgroundManager>(systemData.backgroundConfigs);

    co_await std::move(audioReady);
    services.audio_ = std::move(audio);
    services.preloader_ = std::make_unique<AssetPreloader>(files, services.localizations_,
                                                           *services.imageCache_, scheduler);
    // Must follow the scan: its constructor fills the character registry from the MODs read so
    // far.
    services.operations_ = std::make_unique<GameOperations>(
        systemData, services.mods_, services.locations_, services.saves_, *services.preloader_);
    co_return made;
}

} // namespace velmoria
