#pragma once

#include "models/json_reader.h"

#include <cstdint>

namespace velmoria {

// The presentation defaults of the scene player, from ui_config.json. A default-constructed
// section holds the section's defaults; a section absent from the file, or a key absent from its
// section, takes them. Integer keys take JSON integers only, real keys any number. Every toJson
// writes all of its keys.

// The typewriter of the dialogue box.
struct TextSpeedConfig {
    // Stored and written back; the user's setting decides the speed.
    double defaultTextSpeed = 0.5;
    // Delay per character at text speed 0, and the largest delay.
    std::int64_t baseDelayMs = 100;
    // The smallest delay per character.
    std::int64_t minDelayMs = 0;

    static TextSpeedConfig fromJson(const Json& object);
    Json toJson() const;

    // Milliseconds between two characters at a text speed from 0 (slowest) to 1: the base delay
    // scaled by (1 - speed), rounded half away from zero and kept between the minimum and the
    // base delay whatever the speed, infinite or not a number included (the latter gives the
    // base delay). 0 shows the whole text at once. When the minimum exceeds the base delay, the
    // minimum is the delay.
    std::int64_t calculateDelayMs(double speed) const;
};

struct VolumeConfig {
    double defaultBgmVolume = 0.7;
    double defaultSeVolume = 0.7;
    double defaultVoiceVolume = 0.7;

    static VolumeConfig fromJson(const Json& object);
    Json toJson() const;
};

struct AutoAdvanceConfig {
    std::int64_t defaultAutoAdvanceDelay = 3;

    static AutoAdvanceConfig fromJson(const Json& object);
    Json toJson() const;
};

struct WindowConfig {
    double defaultWindowOpacity = 0.8;

    static WindowConfig fromJson(const Json& object);
    Json toJson() const;
};

// Character portraits on the event screen; offsets in logical pixels.
struct PortraitConfig {
    // Used when neither the scene's effects nor the character give a scale.
    double defaultScale = 1.7;
    double defaultOffsetX = 0.0;
    double defaultOffsetY = 450.0;
    // Of the three portrait slots: -1 top, 0 centre, 1 bottom.
    double defaultAlignmentY = 0.1;
    // Cross-fade when a slot changes.
    std::int64_t fadeDurationMs = 200;

    static PortraitConfig fromJson(const Json& object);
    Json toJson() const;
};

struct BackgroundConfig {
    // Cross-fade when the event screen's background changes.
    std::int64_t fadeDurationMs = 500;

    static BackgroundConfig fromJson(const Json& object);
    Json toJson() const;
};

// Default fade times in seconds, where a scene or a screen gives none.
struct AudioFadeConfig {
    double defaultBgmFadeIn = 0.3;
    double defaultBgmFadeOut = 0.5;
    double defaultSeFadeIn = 0.0;
    double defaultSeFadeOut = 0.0;
    double defaultVoiceFadeIn = 0.0;
    double defaultVoiceFadeOut = 0.0;

    static AudioFadeConfig fromJson(const Json& object);
    Json toJson() const;
};

struct UiConfig {
    TextSpeedConfig textSpeedConfig;
    VolumeConfig volumeConfig;
    AutoAdvanceConfig autoAdvanceConfig;
    WindowConfig windowConfig;
    PortraitConfig portraitConfig;
    BackgroundConfig backgroundConfig;
    AudioFadeConfig audioFadeConfig;

    // Fails with a FormatException when a section is not an object or a key in it has the wrong
    // type. The file's other objects ("ui_sounds", "ui_backgrounds", ...) are not read here.
    static UiConfig fromJson(const Json& object);
    Json toJson() const;
};

} // namespace velmoria
