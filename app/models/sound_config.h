#pragma once

#include "models/json_reader.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velmoria {

// One entry of the system sound-effect gallery of game_config.json, stored under its entry id.
struct SeMetadata {
    QString path;
    QString titleJa;
    QString titleEn;
    std::optional<QString> descriptionJa;
    std::optional<QString> descriptionEn;

    static SeMetadata fromJson(const Json& object);
    // The descriptions only when set.
    Json toJson() const;
};

// One sound of the interface: a sound effect played from startMs, stopped at endMs when set.
struct UiSoundConfig {
    // Resolved by the audio service.
    QString seId;
    // 1.0 is full volume.
    double volume = 1.0;
    std::int64_t startMs = 0;
    std::optional<std::int64_t> endMs;

    static UiSoundConfig fromJson(const Json& object);
    // "end_ms" only when set.
    Json toJson() const;
};

// The "ui_sounds" object of ui_config.json. Without a button click, buttons act silently.
struct UiSounds {
    std::optional<UiSoundConfig> buttonClick;

    static UiSounds fromJson(const Json& object);
    // "button_click" only when set.
    Json toJson() const;
};

} // namespace velmoria
