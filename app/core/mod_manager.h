#pragma once

#include "models/character.h"
#include "models/enums.h"
#include "models/mod_metadata.h"
#include "models/ordered_map.h"
#include "services/mod_loader.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velmoria {

// The loaded MODs of the running process, keyed by MOD id in the order each id was first
// stored: system, then DLC, then user MODs. A later MOD with an id already present replaces the
// earlier record in its place.
class ModManager {
public:
    explicit ModManager(std::unique_ptr<ModLoader> modLoader);
    ModManager(const ModManager&) = delete;
    ModManager& operator=(const ModManager&) = delete;

    // The loader that made the records: it joins MOD-relative paths and loads event scripts.
    ModLoader& modLoader() const { return *modLoader_; }
    bool isInitialized() const { return isInitialized_; }

    // Scans once; later calls do nothing and report no progress. A failure of the scan reaches
    // the caller and leaves the registry as it was.
    QCoro::Task<> initializeWithProgress(ModLoader::ProgressCallback progress);
    QCoro::Task<> initialize();
    // Scans all roots again. The new records replace the old ones only once the scan has ended,
    // so queries meanwhile see the old MODs, and a failed scan keeps them. Every isEnabled
    // starts again from the loader's value.
    QCoro::Task<> reloadMods(ModLoader::ProgressCallback progress = {});

    // Copies, in registry order.
    QList<CharacterMod> getAllMods() const;
    // Enabled and valid.
    QList<CharacterMod> getEnabledMods() const;
    // The characters of the enabled MODs that carry one. Of two enabled MODs with the same
    // character id, the one chosen for it gives the character and the other none.
    QList<Character> getAllCharacters() const;

    // For "player" the first enabled protagonist MOD; otherwise the MOD chosen for the character
    // id (chooseCharacterMods) while it still carries it, else the first MOD whose character has
    // the id, enabled or not.
    std::optional<CharacterMod> getModForCharacter(const QString& characterId) const;
    // The enabled protagonist MOD whose id names the gender ("player_male", "..._male", and the
    // same for female), else the first enabled protagonist MOD.
    std::optional<CharacterMod> getPlayerMod(Gender playerGender) const;
    // Enables the valid MODs meant for the gender (no character, or no target list, an empty
    // one or one that holds the gender) and disables the others.
    void filterModsByPlayerGender(Gender playerGender);
    // A MOD may reuse the character id of another (a user MOD remaking a system character): the
    // listed MODs become the ones that answer for their characters' ids, so that a game takes
    // each character, and its scripts, from the MOD the player picked. Replaces the earlier
    // choice; ids of MODs without a character are ignored.
    void chooseCharacterMods(const QStringList& modIds);

private:
    QCoro::Task<> scanAndStore(ModLoader::ProgressCallback progress);

    std::unique_ptr<ModLoader> modLoader_;
    OrderedMap<QString, CharacterMod> mods_;
    // Character id to the id of the MOD chosen for it.
    QHash<QString, QString> chosenMods_;
    bool isInitialized_ = false;
};

} // namespace velmoria
