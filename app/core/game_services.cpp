/*
 * Answers the audio service's questions about MODs, characters and locations out of the finished
 * services, and releases what the run holds when it ends. The answering object keeps a reference
 * to the GameServices that owns it and goes through operations() at each call, so it stores no
 * answers of its own. Disposal runs in a fixed order, event scripts, then audio, then preloaded
 * assets, and a flag lets only the first call do the work.
 */
#include "game_services.h"

#include "core/background_manager.h"
#include "core/character_manager.h"
#include "core/game_operations.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "core/save_manager.h"
#include "l10n/app_localizations.h"
#include "services/asset_preloader.h"
#include "services/audio_content.h"
#include "services/audio_service.h"
#include "services/image_cache.h"
#include "services/mod_loader.h"
#include "services/storage_service.h"

#include <exception>

namespace velmoria {

namespace {

// The audio service is made before the MODs are read and asks only once they are: by then the
// services are complete.
class ServicesAudioContent final : public AudioContent {
public:
    // Only stores the reference: the GameServices constructor passes *this while its services are
    // still null, so nothing may be read through it here.
    explicit ServicesAudioContent(const GameServices& services) : services_(services) {}

    std::optional<QString> modFolderForCharacter(const QString& characterId) const override
    {
        const auto mod = services_.operations().modManager().getModForCharacter(characterId);
        return mod ? std::optional(mod->modPath) : std::nullopt;
    }

    std::optional<BgmMetadata> characterBgm(const QString& characterId,
                                            const QString& key) const override
    {
        const auto character = services_.operations().characterManager()->getCharacter(characterId);
        if (!character || !character->bgmGallery)
            return std::nullopt;
        const BgmMetadata* entry = character->bgmGallery->find(key);
        return entry ? std::optional(*entry) : std::nullopt;
    }

    QStringList allModFolders() const override
    {
        QStringList folders;
        for (const CharacterMod& mod : services_.operations().modManager().getAllMods())
            folders.append(mod.modPath);
        return folders;
    }

    std::optional<QString> locationBgm(const QString& locationId, Season season) const override
    {
        const auto location = services_.operations().locationManager()->getLocation(locationId);
        return location ? location->getBgm(season) : std::nullopt;
    }

private:
    // GameServices can be neither copied nor moved and owns this object through audioContent_, so
    // the reference stays good for as long as this object lives.
    const GameServices& services_;
};

} // namespace

GameServices::GameServices(std::shared_ptr<ImageCache> imageCache)
    : imageCache_(std::move(imageCache)),
      audioContent_(std::make_unique<ServicesAudioContent>(*this))
{
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// declares them.
GameServices::~GameServices() = default;

QCoro::Task<> GameServices::dispose()
{
    // A second dispose finds the first under way and leaves the release to it.
    if (disposed_)
        co_return;
    // Set before the first co_await, so a call that arrives while the audio is still being
    // released returns at once, without waiting for the release to end.
    disposed_ = true;
    // Each release stands alone: one that fails does not keep the others.
    try {
        mods_->modLoader().clearEventScriptCache();
    } catch (const std::exception&) {
    }
    try {
        co_await audio_->dispose();
    } catch (const std::exception&) {
    }
    try {
        co_await preloader_->dispose();
    } catch (const std::exception&) {
    }
}

} // namespace velmoria
