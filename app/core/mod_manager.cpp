/*
 * Holds the loaded MOD records and answers which of them provides a character or the protagonist.
 * A scan fills the registry, the gender filter then rewrites the enabled marks, and the player's
 * choice decides between MODs that share a character id. The queries read the registry and the
 * choices at each call and return copies. A reload replaces the records and their enabled marks
 * but leaves the choices in place, so the gender filter has to run again after it.
 */
#include "mod_manager.h"

#include <algorithm>

namespace velmoria {

namespace {

bool isMeantFor(const CharacterMod& mod, Gender playerGender)
{
    const std::optional<Character>& character = mod.metadata.character;
    if (!character || !character->targetPlayerGender || character->targetPlayerGender->isEmpty())
        return true;
    return character->targetPlayerGender->contains(playerGender);
}

bool namesGender(const QString& modId, Gender playerGender)
{
    const QString id = modId.toLower();
    switch (playerGender) {
    case Gender::male:
        // The underscore in the suffix matters: an id ending in "_female" also ends in "male", but
        // not in "_male", so it does not count for a male player.
        return id.contains(QStringLiteral("player_male")) || id.endsWith(QStringLiteral("_male"));
    case Gender::female:
        return id.contains(QStringLiteral("player_female")) ||
               id.endsWith(QStringLiteral("_female"));
    default:
        return false;
    }
}

} // namespace

ModManager::ModManager(std::unique_ptr<ModLoader> modLoader) : modLoader_(std::move(modLoader)) {}

QCoro::Task<> ModManager::initializeWithProgress(ModLoader::ProgressCallback progress)
{
    if (isInitialized_)
        co_return;
    co_await scanAndStore(std::move(progress));
}

QCoro::Task<> ModManager::initialize()
{
    const ModLoader::ProgressCallback noProgress;
    co_await initializeWithProgress(noProgress);
}

QCoro::Task<> ModManager::reloadMods(ModLoader::ProgressCallback progress)
{
    co_await scanAndStore(std::move(progress));
}

QCoro::Task<> ModManager::scanAndStore(ModLoader::ProgressCallback progress)
{
    // Built aside and swapped in whole: the registry never answers half-filled or empty.
    QList<CharacterMod> records = co_await modLoader_->scanAndLoadMods(std::move(progress));
    OrderedMap<QString, CharacterMod> mods;
    for (CharacterMod& record : records) {
        // Copied out first, because the record that holds the id is moved away in the next
        // statement.
        const QString modId = record.metadata.modId;
        mods.insert(modId, std::move(record));
    }
    mods_ = std::move(mods);
    // Reached only when the scan has not thrown, so after a failed first scan
    // initializeWithProgress will scan again.
    isInitialized_ = true;
}

QList<CharacterMod> ModManager::getAllMods() const
{
    QList<CharacterMod> mods;
    mods.reserve(mods_.size());
    for (const auto& [id, mod] : mods_)
        mods.append(mod);
    return mods;
}

QList<CharacterMod> ModManager::getEnabledMods() const
{
    QList<CharacterMod> mods;
    for (const auto& [id, mod] : mods_)
        if (mod.isEnabled && mod.isValid)
            mods.append(mod);
    return mods;
}

QList<Character> ModManager::getAllCharacters() const
{
    const QList<CharacterMod> enabled = getEnabledMods();
    const auto isEnabled = [&enabled](const QString& modId) {
        return std::any_of(enabled.begin(), enabled.end(), [&modId](const CharacterMod& mod) {
            return mod.metadata.modId == modId;
        });
    };
    QList<Character> characters;
    for (const CharacterMod& mod : enabled) {
        if (!mod.metadata.character)
            continue;
        // Empty when no MOD was chosen for the character, and then nothing is skipped. If MODs a
        // and b both carry character x and b is chosen, a is skipped and b supplies x. If b is
        // disabled, a supplies x after all, so the character does not vanish with the MOD chosen
        // for it.
        const QString chosen = chosenMods_.value(mod.metadata.character->id);
        if (!chosen.isEmpty() && chosen != mod.metadata.modId && isEnabled(chosen))
            continue;
        characters.append(*mod.metadata.character);
    }
    return characters;
}

std::optional<CharacterMod> ModManager::getModForCharacter(const QString& characterId) const
{
    if (const auto chosen = chosenMods_.constFind(characterId); chosen != chosenMods_.cend()) {
        // The registry may have been reloaded since the choice was made, so the chosen MOD must
        // still exist and still carry the character. Otherwise the search below decides by
        // registry order.
        const CharacterMod* mod = mods_.find(*chosen);
        if (mod && mod->metadata.character && mod->metadata.character->id == characterId)
            return *mod;
    }
    for (const auto& [id, mod] : mods_) {
        if (characterId == u"player") {
            if (mod.metadata.isPlayerMod && mod.isEnabled)
                return mod;
        } else if (mod.metadata.character && mod.metadata.character->id == characterId) {
            return mod;
        }
    }
    return std::nullopt;
}

std::optional<CharacterMod> ModManager::getPlayerMod(Gender playerGender) const
{
    std::optional<CharacterMod> first;
    for (const auto& [id, mod] : mods_) {
        if (!mod.metadata.isPlayerMod || !mod.isEnabled)
            continue;
        if (namesGender(mod.metadata.modId, playerGender))
            return mod;
        // Kept as the fallback while the search goes on, since a later MOD may name the gender.
        if (!first)
            first = mod;
    }
    return first;
}

void ModManager::filterModsByPlayerGender(Gender playerGender)
{
    // The changes go into a copy because the loop is walking mods_. Inserting under an id already
    // present keeps its place, so the registry order survives.
    OrderedMap<QString, CharacterMod> mods = mods_;
    for (const auto& [id, mod] : mods_) {
        const bool meant = isMeantFor(mod, playerGender);
        // An invalid MOD is not switched on even when it is meant for the player, but one meant
        // for others is switched off whether valid or not.
        if (meant && !mod.isEnabled && mod.isValid)
            mods.insert(id, mod.copyWith(true));
        else if (!meant && mod.isEnabled)
            mods.insert(id, mod.copyWith(false));
    }
    mods_ = mods;
}

void ModManager::chooseCharacterMods(const QStringList& modIds)
{
    chosenMods_.clear();
    // Ids are looked up in the registry as it is now, so the MODs must be loaded before this call;
    // unknown ids are ignored. If two listed MODs carry the same character id, the later one wins.
    for (const QString& modId : modIds) {
        const CharacterMod* mod = mods_.find(modId);
        if (mod && mod->metadata.character)
            chosenMods_.insert(mod->metadata.character->id, modId);
    }
}

} // namespace velmoria
