#pragma once

#include "models/enums.h"
#include "models/json_reader.h"

#include <QString>

#include <optional>

namespace velmoria {

// One CG of a character's gallery. Only `path` is used by the game; the rest is shown or
// written back.
struct CgMetadata {
    // The gallery key.
    QString id;
    // As read: a text, or an object from season name or "default" to a text.
    Json path;
    QString titleJa;
    QString titleEn;
    std::optional<QString> descriptionJa;
    std::optional<QString> descriptionEn;

    // The object must hold "id"; the character reader puts the gallery key there.
    static CgMetadata fromJson(const Json& object);
    Json toJson() const;

    // The image for the season: the season's entry, else "default". Fails (VelmoriaException)
    // when an object holds neither, and (FormatException) when the value found is not a text;
    // an entry present as null does not fall back to "default".
    QString getPath(Season season) const;
};

// One track of a character's music gallery.
struct BgmMetadata {
    QString id;
    Json path;
    QString titleJa;
    QString titleEn;
    std::optional<QString> descriptionJa;
    std::optional<QString> descriptionEn;
    bool loop = true;
    double volume = 0.7;

    static BgmMetadata fromJson(const Json& object);
    Json toJson() const;

    // As CgMetadata::getPath, always for spring: a track does not change with the season.
    QString getPath() const;
};

} // namespace velmoria
