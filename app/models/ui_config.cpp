/*
 * Reads the scene player's presentation defaults from JSON section by section, writes them back,
 * and computes the typewriter's delay per character. Each section reader takes its fallbacks from
 * a default-constructed record, so the default numbers stand only in the header and a partly
 * filled section mixes file values with them. UiConfig reaches the section readers through one
 * helper that also covers absent sections. The readers check types but no ranges, so the delay
 * calculation does its own clamping.
 */
#include "ui_config.h"

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

// The fallback serves only when there is no value. A real number such as 100.5 fails instead of
// being rounded.
std::int64_t int64Or(const Json& object, std::string_view key, std::int64_t fallback)
{
    return json::optionalInt64(object, key).value_or(fallback);
}

// Absent or null gives the section's defaults; anything present must be an object.
template<typename Section>
Section sectionOr(const Json& object, std::string_view key)
{
    if (const Json* section = json::optionalObject(object, key))
        return Section::fromJson(*section);
    // Equals what fromJson gives for an empty object, since both end at the members' declared
    // initialisers.
    return Section{};
}

} // namespace

TextSpeedConfig TextSpeedConfig::fromJson(const Json& object)
{
    const TextSpeedConfig defaults;
    TextSpeedConfig config;
    config.defaultTextSpeed = json::realOr(object, "default_text_speed", defaults.defaultTextSpeed);
    config.baseDelayMs = int64Or(object, "base_delay_ms", defaults.baseDelayMs);
    config.minDelayMs = int64Or(object, "min_delay_ms", defaults.minDelayMs);
    return config;
}

// The key names must equal those in fromJson. A differing one would be ignored on reading and the
// default taken without a failure. The same holds for the other pairs below.
Json TextSpeedConfig::toJson() const
{
    Json object = Json::object();
    object["default_text_speed"] = defaultTextSpeed;
    object["base_delay_ms"] = baseDelayMs;
    object["min_delay_ms"] = minDelayMs;
    return object;
}

// With a base delay of 100 and a minimum of 20, speed 0.5 gives 50. Speed 0.9 gives about 10 and
// so 20, speed 2 gives -100 and so 20, and speed -1 gives 200 and so 100.
std::int64_t TextSpeedConfig::calculateDelayMs(double speed) const
{
    const std::int64_t lowest = minDelayMs;
    // Taking the larger keeps lowest <= highest, which std::clamp requires. With a base delay of
    // 50 and a minimum of 80 both ends are 80, so the result is 80 at any speed.
    const std::int64_t highest = std::max(baseDelayMs, minDelayMs);
    const double delay = double(baseDelayMs) * (1.0 - speed);
    // Clamped before rounding: an infinite or huge product has no integer to round to. Not a
    // number (a speed of NaN, or 0 times infinity) fails the first test and gives the highest.
    if (!(delay < double(highest)))
        return highest;
    // Also catches minus infinity, which an infinite speed gives with a positive base delay,
    // before it can reach llround.
    if (delay <= double(lowest))
        return lowest;
    // Strictly inside the range here, so the rounded value fits; the clamp only guards the ends
    // that a double cannot represent exactly.
    return std::clamp<std::int64_t>(std::llround(delay), lowest, highest);
}

VolumeConfig VolumeConfig::fromJson(const Json& object)
{
    const VolumeConfig defaults;
    VolumeConfig config;
    // An integer is accepted and stored as a real, and a value such as 1.5 is kept as given.
    config.defaultBgmVolume = json::realOr(object, "default_bgm_volume", defaults.defaultBgmVolume);
    config.defaultSeVolume = json::realOr(object, "default_se_volume", defaults.defaultSeVolume);
    config.defaultVoiceVolume =
        json::realOr(object, "default_voice_volume", defaults.defaultVoiceVolume);
    return config;
}

Json VolumeConfig::toJson() const
{
    Json object = Json::object();
    object["default_bgm_volume"] = defaultBgmVolume;
    object["default_se_volume"] = defaultSeVolume;
    object["default_voice_volume"] = defaultVoiceVolume;
    return object;
}

AutoAdvanceConfig AutoAdvanceConfig::fromJson(const Json& object)
{
    const AutoAdvanceConfig defaults;
    AutoAdvanceConfig config;
    // An integer key: 3 is accepted but 2.5 fails, unlike the fade times of AudioFadeConfig, which
    // may have fractions.
    config.defaultAutoAdvanceDelay =
        int64Or(object, "default_auto_advance_delay", defaults.defaultAutoAdvanceDelay);
    return config;
}

Json AutoAdvanceConfig::toJson() const
{
    Json object = Json::object();
    object["default_auto_advance_delay"] = defaultAutoAdvanceDelay;
    return object;
}

WindowConfig WindowConfig::fromJson(const Json& object)
{
    const WindowConfig defaults;
    WindowConfig config;
    config.defaultWindowOpacity =
        json::realOr(object, "default_window_opacity", defaults.defaultWindowOpacity);
    return config;
}

Json WindowConfig::toJson() const
{
    Json object = Json::object();
    object["default_window_opacity"] = defaultWindowOpacity;
    return object;
}

PortraitConfig PortraitConfig::fromJson(const Json& object)
{
    const PortraitConfig defaults;
    PortraitConfig config;
    // Keys fall back one by one: {"default_scale": 2} gives scale 2.0 and leaves the vertical
    // offset at 450 and the fade at 200.
    config.defaultScale = json::realOr(object, "default_scale", defaults.defaultScale);
    config.defaultOffsetX = json::realOr(object, "default_offset_x", defaults.defaultOffsetX);
    config.defaultOffsetY = json::realOr(object, "default_offset_y", defaults.defaultOffsetY);
    config.defaultAlignmentY =
        json::realOr(object, "default_alignment_y", defaults.defaultAlignmentY);
    config.fadeDurationMs = int64Or(object, "fade_duration_ms", defaults.fadeDurationMs);
    return config;
}

Json PortraitConfig::toJson() const
{
    Json object = Json::object();
    object["default_scale"] = defaultScale;
    object["default_offset_x"] = defaultOffsetX;
    object["default_offset_y"] = defaultOffsetY;
    object["default_alignment_y"] = defaultAlignmentY;
    object["fade_duration_ms"] = fadeDurationMs;
    return object;
}

BackgroundConfig BackgroundConfig::fromJson(const Json& object)
{
    const BackgroundConfig defaults;
    BackgroundConfig config;
    // The portrait section uses the same key name with a different default, 200 against 500 here,
    // so the two must be read from their own objects.
    config.fadeDurationMs = int64Or(object, "fade_duration_ms", defaults.fadeDurationMs);
    return config;
}

Json BackgroundConfig::toJson() const
{
    Json object = Json::object();
    object["fade_duration_ms"] = fadeDurationMs;
    return object;
}

AudioFadeConfig AudioFadeConfig::fromJson(const Json& object)
{
    const AudioFadeConfig defaults;
    AudioFadeConfig config;
    // These times are seconds held as reals, while the portrait and background cross-fades are
    // whole milliseconds, hence realOr here and int64Or there.
    config.defaultBgmFadeIn =
        json::realOr(object, "default_bgm_fade_in", defaults.defaultBgmFadeIn);
    config.defaultBgmFadeOut =
        json::realOr(object, "default_bgm_fade_out", defaults.defaultBgmFadeOut);
    config.defaultSeFadeIn = json::realOr(object, "default_se_fade_in", defaults.defaultSeFadeIn);
    config.defaultSeFadeOut =
        json::realOr(object, "default_se_fade_out", defaults.defaultSeFadeOut);
    config.defaultVoiceFadeIn =
        json::realOr(object, "default_voice_fade_in", defaults.defaultVoiceFadeIn);
    config.defaultVoiceFadeOut =
        json::realOr(object, "default_voice_fade_out", defaults.defaultVoiceFadeOut);
    return config;
}

Json AudioFadeConfig::toJson() const
{
    Json object = Json::object();
    object["default_bgm_fade_in"] = defaultBgmFadeIn;
    object["default_bgm_fade_out"] = defaultBgmFadeOut;
    object["default_se_fade_in"] = defaultSeFadeIn;
    object["default_se_fade_out"] = defaultSeFadeOut;
    object["default_voice_fade_in"] = defaultVoiceFadeIn;
    object["default_voice_fade_out"] = defaultVoiceFadeOut;
    return object;
}

UiConfig UiConfig::fromJson(const Json& object)
{
    UiConfig config;
    // The sections do not depend on one another; the order only decides which of several malformed
    // ones fails first. A failure leaves before the return, so no partly read configuration gets
    // out.
    config.textSpeedConfig = sectionOr<TextSpeedConfig>(object, "text_speed_config");
    config.volumeConfig = sectionOr<VolumeConfig>(object, "volume_config");
    config.autoAdvanceConfig = sectionOr<AutoAdvanceConfig>(object, "auto_advance_config");
    config.windowConfig = sectionOr<WindowConfig>(object, "window_config");
    config.portraitConfig = sectionOr<PortraitConfig>(object, "portrait_config");
    config.backgroundConfig = sectionOr<BackgroundConfig>(object, "background_config");
    config.audioFadeConfig = sectionOr<AudioFadeConfig>(object, "audio_fade_config");
    return config;
}

// Writes all seven sections, including those the file lacked. Other objects of ui_config.json,
// such as "ui_sounds", are not held here, so this result cannot replace the whole file.
Json UiConfig::toJson() const
{
    Json object = Json::object();
    object["text_speed_config"] = textSpeedConfig.toJson();
    object["volume_config"] = volumeConfig.toJson();
    object["auto_advance_config"] = autoAdvanceConfig.toJson();
    object["window_config"] = windowConfig.toJson();
    object["portrait_config"] = portraitConfig.toJson();
    object["background_config"] = backgroundConfig.toJson();
    object["audio_fade_config"] = audioFadeConfig.toJson();
    return object;
}

} // namespace velmoria
