#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QString>

#include <optional>

namespace velmoria {

// Emotion name to image path, relative to the character's MOD folder.
using PortraitEmotions = OrderedMap<QString, QString>;
// Clothing name to its emotions.
using PortraitClothing = OrderedMap<QString, PortraitEmotions>;

// A character's portraits by season, clothing and emotion. Clothing and emotion names are the
// MOD's own; the fallback gives meaning to "uniform", "casual" and "normal".
struct PortraitVariations {
    OrderedMap<Season, PortraitClothing> variations;

    // Season names at the top level (any other key fails), then clothing, then emotion to a text.
    static PortraitVariations fromJson(const Json& object);
    Json toJson() const;

    // Exact lookup; none when any level is missing.
    std::optional<QString> getPortrait(const QString& clothing, const QString& emotion,
                                       Season season) const;

    // The first portrait found among: the season's clothing (or, with none asked for, uniform
    // then casual) with the emotion and then "normal"; casual in that season; the same in spring;
    // and last casual "normal" in spring.
    std::optional<QString> getPortraitWithFallback(const std::optional<QString>& clothing,
                                                   const QString& emotion, Season season) const;
};

} // namespace velmoria
