/*
 * Converts gallery entries and interface sounds between JSON objects and records. A missing
 * required text fails the read, while optional values fall back to a default or stay unset.
 * UiSounds hands its nested "button_click" object to UiSoundConfig in both directions, so the
 * rules for a single sound are kept in one place.
 */
#include "sound_config.h"

namespace velmoria {

SeMetadata SeMetadata::fromJson(const Json& object)
{
    SeMetadata metadata;
    metadata.path = json::requireString(object, "path");
    metadata.titleJa = json::requireString(object, "title_ja");
    metadata.titleEn = json::requireString(object, "title_en");
    metadata.descriptionJa = json::optionalString(object, "description_ja");
    metadata.descriptionEn = json::optionalString(object, "description_en");
    return metadata;
}

Json SeMetadata::toJson() const
{
    Json object = Json::object();
    object["path"] = path;
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    if (descriptionJa)
        object["description_ja"] = *descriptionJa;
    if (descriptionEn)
        object["description_en"] = *descriptionEn;
    return object;
}

UiSoundConfig UiSoundConfig::fromJson(const Json& object)
{
    // A default-constructed record supplies the fallbacks, so their values are set only in the
    // member initialisers.
    const UiSoundConfig defaults;
    UiSoundConfig config;
    config.seId = json::requireString(object, "se_id");
    config.volume = json::realOr(object, "volume", defaults.volume);
    config.startMs = json::optionalInt64(object, "start_ms").value_or(defaults.startMs);
    config.endMs = json::optionalInt64(object, "end_ms");
    return config;
}

Json UiSoundConfig::toJson() const
{
    Json object = Json::object();
    object["se_id"] = seId;
    // Volume and start are written even when the input left them out: an object with just "se_id"
    // comes back with "volume" 1.0 and "start_ms" 0.
    object["volume"] = volume;
    object["start_ms"] = startMs;
    if (endMs)
        object["end_ms"] = *endMs;
    return object;
}

UiSounds UiSounds::fromJson(const Json& object)
{
    UiSounds sounds;
    if (const Json* buttonClick = json::optionalObject(object, "button_click"))
        sounds.buttonClick = UiSoundConfig::fromJson(*buttonClick);
    return sounds;
}

Json UiSounds::toJson() const
{
    Json object = Json::object();
    if (buttonClick)
        object["button_click"] = buttonClick->toJson();
    return object;
}

} // namespace velmoria
