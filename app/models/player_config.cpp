/*
 * Reads the protagonist defaults and presets, and answers per-gender queries on the defaults. The
 * two readers differ in strictness: PlayerConfig lets nearly everything be absent and falls back
 * on built-in values, while a preset must be complete apart from its nickname. Fallbacks for
 * scalar values are applied at reading, but those for a gender without an entry are applied when a
 * query is made.
 */
#include "player_config.h"

namespace velmoria {

namespace {

// Absent or null reads as an empty object.
const Json& objectOrEmpty(const Json& object, std::string_view key)
{
    // Static because the function returns a reference: an empty object local to the call would be
    // gone before the caller used it.
    static const Json empty = Json::object();
    const Json* value = json::optionalObject(object, key);
    return value ? *value : empty;
}

} // namespace

DefaultNames DefaultNames::fromJson(const Json& object)
{
    DefaultNames names;
    names.familyNameJa = json::stringOr(object, "family_name_ja", {});
    names.givenNameJa = json::stringOr(object, "given_name_ja", {});
    names.nicknameJa = json::stringOr(object, "nickname_ja", {});
    names.familyNameEn = json::stringOr(object, "family_name_en", {});
    names.givenNameEn = json::stringOr(object, "given_name_en", {});
    names.nicknameEn = json::stringOr(object, "nickname_en", {});
    return names;
}

PlayerConfig PlayerConfig::fromJson(const Json& fileObject)
{
    // A default-constructed instance supplies the fallbacks, so they are stated once, as the
    // member initializers of the struct.
    const PlayerConfig defaults;
    // This one object is required. The references below point into fileObject or the shared empty
    // object, so nothing is copied while reading.
    const Json& object = json::requireObject(fileObject, "player_config");
    const Json& nameValidation = objectOrEmpty(object, "name_validation");
    const Json& names = objectOrEmpty(object, "default_names");
    const Json& locations = objectOrEmpty(object, "initial_locations");
    const Json& grade = objectOrEmpty(object, "default_grade");

    PlayerConfig config;
    // An absent gender gets no entry, while an empty object gets one with six empty texts;
    // getDefaultNames tells the two apart.
    if (const Json* male = json::optionalObject(names, "male"))
        config.defaultNames.insert(Gender::male, DefaultNames::fromJson(*male));
    if (const Json* female = json::optionalObject(names, "female"))
        config.defaultNames.insert(Gender::female, DefaultNames::fromJson(*female));
    if (const auto male = json::optionalString(locations, "male"))
        config.initialLocations.insert(Gender::male, *male);
    if (const auto female = json::optionalString(locations, "female"))
        config.initialLocations.insert(Gender::female, *female);
    // Checked, then let go: nothing uses it.
    json::enumOr(object, "default_gender", Gender::male);
    // Each value falls back on its own: a grade object holding only "ja" keeps the built-in
    // English text. The age is taken as given, with no range check.
    config.defaultAge = json::optionalInt64(object, "default_age").value_or(defaults.defaultAge);
    config.gradeJa = json::stringOr(grade, "ja", defaults.gradeJa);
    config.gradeEn = json::stringOr(grade, "en", defaults.gradeEn);
    // Checked, then let go: nothing uses them.
    json::optionalBool(object, "allow_custom_name");
    json::optionalInt64(nameValidation, "family_name_max_length");
    json::optionalInt64(nameValidation, "given_name_max_length");
    json::optionalInt64(nameValidation, "nickname_max_length");
    json::optionalBool(nameValidation, "allow_empty_nickname");
    return config;
}

// A gender is looked up only under itself. With "female" configured as "cafe", female gets "cafe",
// but a gender that is neither male nor female still gets "my_room_female", not the configured
// place.
QString PlayerConfig::getInitialLocation(Gender gender) const
{
    if (const auto found = initialLocations.constFind(gender); found != initialLocations.cend())
        return *found;
    return gender == Gender::male ? QStringLiteral("my_room_male")
                                  : QStringLiteral("my_room_female");
}

// Unlike getInitialLocation, this has no built-in answer: the caller must handle nullopt, which is
// what every gender but male and female gets from a config that was read from a file.
std::optional<DefaultNames> PlayerConfig::getDefaultNames(Gender gender) const
{
    if (const auto found = defaultNames.constFind(gender); found != defaultNames.cend())
        return *found;
    return std::nullopt;
}

// A missing name fails the read here, where DefaultNames would take it as empty text.
PlayerPreset PlayerPreset::fromJson(const Json& object)
{
    PlayerPreset preset;
    preset.id = json::requireString(object, "id");
    preset.familyNameJa = json::requireString(object, "family_name_ja");
    preset.givenNameJa = json::requireString(object, "given_name_ja");
    preset.familyNameEn = json::requireString(object, "family_name_en");
    preset.givenNameEn = json::requireString(object, "given_name_en");
    preset.gender = json::requireEnum<Gender>(object, "gender");
    preset.nickname = json::optionalString(object, "nickname");
    preset.descriptionJa = json::requireString(object, "description_ja");
    preset.descriptionEn = json::requireString(object, "description_en");
    return preset;
}

Json PlayerPreset::toJson() const
{
    Json object = Json::object();
    object["id"] = id;
    object["family_name_ja"] = familyNameJa;
    object["given_name_ja"] = givenNameJa;
    object["family_name_en"] = familyNameEn;
    object["given_name_en"] = givenNameEn;
    object["gender"] = gender;
    // Leaving the key out keeps an unset nickname distinct from an empty one when the preset is
    // read back.
    if (nickname)
        object["nickname"] = *nickname;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    return object;
}

} // namespace velmoria
