#pragma once

#include "models/character_gallery.h"
#include "models/enums.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmoria {

// What the audio service reads of the loaded MODs, characters and locations. The composition
// root answers through its managers; any lookup may throw while they are not ready, which the
// service takes as "not found".
class AudioContent {
public:
    virtual ~AudioContent() = default;

    // The folder of the MOD that holds the character, enabled or not; for "player" the first
    // enabled player MOD. None when no MOD matches.
    virtual std::optional<QString> modFolderForCharacter(const QString& characterId) const = 0;

    // The entry under key of the character's music gallery; none when there is no such
    // character, gallery or entry.
    virtual std::optional<BgmMetadata> characterBgm(const QString& characterId,
                                                    const QString& key) const = 0;

    // The folders of every loaded MOD, enabled or not.
    virtual QStringList allModFolders() const = 0;

    // The location's music for the season (its seasonal entry, else its plain music); none when
    // there is no such location or it has no music.
    virtual std::optional<QString> locationBgm(const QString& locationId, Season season) const = 0;
};

} // namespace velmoria
