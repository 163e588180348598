#include "game_initializer.h"

#include "async/scheduler.h"
#include "core/background_manager.h"
#include "core/character_manager.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/player_text_replacer.h"
#include "core/save_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "services/asset_preloader.h"
#include "services/audio_content.h"
#include "services/audio_service.h"
#include "services/image_cache.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/storage_service.h"

#include <QLocale>
#include <QSet>

#include <exception>

namespace velmoria {

namespace {

[[noreturn]] void notInitialized()
{
    throw VelmoriaException(QStringLiteral("GameInitializer not initialized"));
}

template<typename T>
T& require(const std::unique_ptr<T>& object)
{
    if (!object)
        notInitialized();
    return *object;
}

template<typename T>
std::shared_ptr<T> require(const std::shared_ptr<T>& object)
{
    if (!object)
        notInitialized();
    return object;
}

// What the audio service asks of MODs, characters and locations, answered from the root's
// current registries (a MOD reload replaces the character registry).
class RootAudioContent final : public AudioContent {
public:
    explicit RootAudioContent(const GameInitializer& root) : root_(root) {}

    std::optional<QString> modFolderForCharacter(const QString& characterId) const override
    {
        const auto mod = root_.modManager().getModForCharacter(characterId);
        return mod ? std::optional(mod->modPath) : std::nullopt;
    }

    std::optional<BgmMetadata> characterBgm(const QString& characterId,
                                            const QString& key) const override
    {
        const auto character = root_.characterManager()->getCharacter(characterId);
        if (!character || !character->bgmGallery)
            return std::nullopt;
        const BgmMetadata* entry = character->bgmGallery->find(key);
        return entry ? std::optional(*entry) : std::nullopt;
    }

    QStringList allModFolders() const override
    {
        QStringList folders;
        for (const CharacterMod& mod : root_.modManager().getAllMods())
            folders.append(mod.modPath);
        return folders;
    }

    std::optional<QString> locationBgm(const QString& locationId, Season season) const override
    {
        const auto location = root_.locationManager()->getLocation(locationId);
        return location ? location->getBgm(season) : std::nullopt;
    }

private:
    const GameInitializer& root_;
};

} // namespace

GameInitializer::GameInitializer(Scheduler& scheduler, SystemDataListener onSystemData)
    : scheduler_(scheduler), onSystemData_(std::move(onSystemData)),
      imageCache_(std::make_unique<ImageCache>()),
      audioContent_(std::make_unique<RootAudioContent>(*this))
{
}

GameInitializer::~GameInitializer() = default;

QCoro::Task<> GameInitializer::initializeWithProgress(StartupProgress progress)
{
    if (isInitialized_)
        co_return;
    const Completion<bool> ended;
    startingUp_ = ended;
    try {
        co_await initializeServices(std::move(progress));
    } catch (...) {
        startingUp_.reset();
        ended.complete(false);
        throw;
    }
    startingUp_.reset();
    ended.complete(true);
}

QCoro::Task<> GameInitializer::initializeServices(StartupProgress progress)
{
    const SystemLoader systemLoader;
    systemData_ = co_await systemLoader.loadSystemData();
    if (onSystemData_)
        onSystemData_(*systemData_);

    storageService_ = std::make_unique<StorageService>();
    const AppSettings settings = co_await storageService_->loadSettings();
    localizations_ = localizationsFor(settings.language);

    // The audio players are created now and settle while the MODs are read, which needs no
    // sound. The service is handed out after the scan; its first sound waits out whatever is
    // left of the settling.
    auto audio = std::make_unique<AudioService>(scheduler_, *audioContent_,
                                                systemData_->uiConfig.audioFadeConfig);
    QCoro::Task<> audioReady = audio->createPlayers();

    const FileService files;
    co_await files.moveFormerDlcMods();
    modManager_ = std::make_shared<ModManager>(std::make_unique<ModLoader>(
        files, ModValidator(files, systemData_->gameConfig, systemData_->listedLocationIds),
        localizations_, scheduler_));
    // A named local: a temporary callback inside the co_await would be destroyed twice.
    const ModLoader::ProgressCallback modProgress = [progress](const QString& name, int current,
                                                               int total) {
        if (progress)
            progress(QStringLiteral("mod_loading"), name, current, total);
    };
    std::exception_ptr scanFailure;
    try {
        co_await modManager_->initializeWithProgress(modProgress);
    } catch (...) {
        scanFailure = std::current_exception();
    }
    if (scanFailure) {
        // A failed start-up keeps no audio service: the players made meanwhile are released.
        try {
            co_await std::move(audioReady);
        } catch (const std::exception&) {
        }
        co_await audio->dispose();
        std::rethrow_exception(scanFailure);
    }

    locationManager_ = std::make_shared<LocationManager>();
    locationManager_->registerDefaultLocations(systemData_->locations);
    rebuildCharacterSide();
    saveManager_ = std::make_shared<SaveManager>(*storageService_, systemData_->gameConfig);
    backgroundManager_ = std::make_unique<BackgroundManager>(systemData_->backgroundConfigs);

    co_await std::move(audioReady);
    audioService_ = std::move(audio);
    assetPreloader_ =
        std::make_unique<AssetPreloader>(files, localizations_, *imageCache_, scheduler_);
    isInitialized_ = true;
}

void GameInitializer::rebuildCharacterSide()
{
    characterManager_ = std::make_shared<CharacterManager>(modManager_->getAllCharacters());
    eventEngine_ =
        std::make_shared<EventEngine>(characterManager_, systemData_->gameConfig.statusConfig,
                                      systemData_->gameConfig.relationshipConfig);
    coordinator_ = std::make_shared<GameCoordinator>(
        characterManager_, locationManager_, eventEngine_, modManager_, systemData_->gameConfig);
}

QCoro::Task<> GameInitializer::reloadMods()
{
    if (!isInitialized_)
        notInitialized();
    co_await modManager_->reloadMods();
    rebuildCharacterSide();
}

QCoro::Task<> GameInitializer::dispose()
{
    if (startingUp_) {
        const Completion<bool> running = *startingUp_;
        co_await running;
    }
    // Each release stands alone: one that fails does not keep the others.
    try {
        if (modManager_)
            modManager_->modLoader().clearEventScriptCache();
    } catch (const std::exception&) {
    }
    // Each service leaves this object before it is awaited, so a second dispose that starts
    // meanwhile (a close request during the first) finds nothing left to release twice.
    if (std::unique_ptr<AudioService> audio = std::move(audioService_)) {
        try {
            co_await audio->dispose();
        } catch (const std::exception&) {
        }
    }
    if (std::unique_ptr<AssetPreloader> preloader = std::move(assetPreloader_)) {
        try {
            co_await preloader->dispose();
        } catch (const std::exception&) {
        }
    }
}

void GameInitializer::personaliseCharacter(const QString& id, const Player& player,
                                           const OrderedMap<QString, Json>& variables)
{
    // Always from the character as its MOD loaded it, never from an earlier game's copy.
    const auto mod = modManager_->getModForCharacter(id);
    if (!mod || !mod->metadata.character)
        return;
    characterManager_->registerCharacter(PlayerTextReplacer::replaceCharacterPlaceholders(
        *mod->metadata.character, player, variables));
}

QCoro::Task<GameState> GameInitializer::startNewGame(GameProgress progress, Player player,
                                                     Season season, QStringList characterIds)
{
    if (!isInitialized_)
        notInitialized();
    modManager_->filterModsByPlayerGender(player.gender);
    // Nothing of an earlier game of this run survives: the registry starts from the MODs again.
    characterManager_->resetTo(modManager_->getAllCharacters());
    QList<Character> taking;
    for (const QString& id : characterIds) {
        if (!characterManager_->getCharacter(id))
            continue;
        personaliseCharacter(id, player, {});
        taking.append(*characterManager_->getCharacter(id));
    }
    coordinator_->reloadPlayerCharacterSync(player);
    co_await preloadGameAssets(characterIds, progress);
    const QString initialLocation = systemData_->playerConfig.getInitialLocation(player.gender);
    co_return coordinator_->startNewGame(initialLocation, player, season, taking);
}

QCoro::Task<std::optional<GameState>>
GameInitializer::prepareLoadedGame(std::optional<GameState> state, GameProgress progress)
{
    if (!state)
        co_return std::nullopt;
    modManager_->filterModsByPlayerGender(state->player.gender);
    characterManager_->resetTo(modManager_->getAllCharacters());
    QStringList ids;
    for (const QString& id : state->characters.keys()) {
        if (id == u"player")
            continue;
        ids.append(id);
        if (characterManager_->getCharacter(id))
            personaliseCharacter(id, state->player, state->variables);
    }
    co_await preloadGameAssets(ids, progress);
    co_return coordinator_->ensurePlayerCharacterExists(*state);
}

QCoro::Task<std::optional<GameState>> GameInitializer::loadGame(std::int64_t slotNumber,
                                                                GameProgress progress)
{
    if (!isInitialized_)
        notInitialized();
    // Named locals: g++ 12 can destroy a temporary of a co_await expression twice.
    std::optional<GameState> state = co_await saveManager_->load(slotNumber);
    co_return co_await prepareLoadedGame(std::move(state), progress);
}

QCoro::Task<std::optional<GameState>> GameInitializer::loadAutoSave(GameProgress progress)
{
    if (!isInitialized_)
        notInitialized();
    std::optional<GameState> state = co_await saveManager_->loadAutoSave();
    co_return co_await prepareLoadedGame(std::move(state), progress);
}

QCoro::Task<> GameInitializer::preloadGameAssets(QStringList characterIds, GameProgress progress)
{
    try {
        AssetPreloader& preloader = assetPreloader();
        AssetCollection all =
            co_await preloader.collectSystemAssets(systemData_->backgroundConfigs);
        QSet<QString> folders;
        for (const QString& id : characterIds) {
            const auto mod = modManager_->getModForCharacter(id);
            if (!mod || folders.contains(mod->modPath))
                continue;
            folders.insert(mod->modPath);
            try {
                const AssetCollection folder =
                    co_await preloader.collectDirectoryAssets(mod->modPath);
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
        co_await preloader.precacheAllWithProgress(all.audio, all.fonts, all.images, report);
    } catch (const std::exception&) {
    }
}

QList<Season> GameInitializer::getAvailableSeasons() const
{
    if (!isInitialized_)
        notInitialized();
    return systemData_->gameConfig.availableSeasons;
}

PlayerConfig GameInitializer::getPlayerConfig() const
{
    if (!isInitialized_)
        notInitialized();
    return systemData_->playerConfig;
}

QList<CharacterMod> GameInitializer::getAllSelectableModsIncludingInvalid() const
{
    if (!isInitialized_)
        notInitialized();
    QList<CharacterMod> selectable;
    for (const CharacterMod& mod : modManager_->getAllMods())
        if (mod.metadata.character && !mod.metadata.isPlayerMod)
            selectable.append(mod);
    return selectable;
}

const SystemData& GameInitializer::systemData() const
{
    if (!systemData_)
        notInitialized();
    return *systemData_;
}

const UiConfig& GameInitializer::uiConfig() const
{
    return systemData().uiConfig;
}

ModManager& GameInitializer::modManager() const
{
    return *require(modManager_);
}
std::shared_ptr<CharacterManager> GameInitializer::characterManager() const
{
    return require(characterManager_);
}
std::shared_ptr<LocationManager> GameInitializer::locationManager() const
{
    return require(locationManager_);
}
std::shared_ptr<EventEngine> GameInitializer::eventEngine() const
{
    return require(eventEngine_);
}
std::shared_ptr<SaveManager> GameInitializer::saveManager() const
{
    return require(saveManager_);
}
std::shared_ptr<GameCoordinator> GameInitializer::coordinator() const
{
    return require(coordinator_);
}
BackgroundManager& GameInitializer::backgroundManager() const
{
    return require(backgroundManager_);
}
AudioService& GameInitializer::audioService() const
{
    return require(audioService_);
}
AssetPreloader& GameInitializer::assetPreloader() const
{
    return require(assetPreloader_);
}
StorageService& GameInitializer::storageService() const
{
    return require(storageService_);
}

} // namespace velmoria
