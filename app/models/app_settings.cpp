#include "app_settings.h"

#include "models/copy_with.h"

namespace velmoria {

namespace {

OrderedMap<Gender, LastUsedPlayerName> readLastUsedPlayerNames(const Json& object)
{
    OrderedMap<Gender, LastUsedPlayerName> names;
    for (const auto& [key, value] : object.items()) {
        const Gender gender = enumFromName<Gender>(std::string_view(key)).value_or(Gender::male);
        // A later entry for the same gender replaces the earlier one in its place.
        names.insert(gender, LastUsedPlayerName::fromJson(json::toObject(value, key)));
    }
    return names;
}

Json optionalReal(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

LastUsedPlayerName LastUsedPlayerName::fromJson(const Json& object)
{
    LastUsedPlayerName name;
    name.familyName = json::stringOr(object, "family_name", {});
    name.givenName = json::stringOr(object, "given_name", {});
    name.nickname = json::stringOr(object, "nickname", {});
    return name;
}

Json LastUsedPlayerName::toJson() const
{
    Json object = Json::object();
    object["family_name"] = familyName;
    object["given_name"] = givenName;
    object["nickname"] = nickname;
    return object;
}

AppSettings AppSettings::fromJson(const Json& object)
{
    AppSettings settings;
    if (const Json* names = json::optionalObject(object, "last_used_player_names"))
        settings.lastUsedPlayerNames = readLastUsedPlayerNames(*names);
    settings.language = json::stringOr(object, "language", settings.language);
    settings.textSpeed = json::realOr(object, "text_speed", settings.textSpeed);
    settings.bgmVolume = json::realOr(object, "bgm_volume", settings.bgmVolume);
    settings.seVolume = json::realOr(object, "se_volume", settings.seVolume);
    settings.voiceVolume = json::realOr(object, "voice_volume", settings.voiceVolume);
    settings.lastSelectedModIds = json::stringListOr(object, "last_selected_mod_ids");
    settings.windowWidth = json::optionalReal(object, "window_width");
    settings.windowHeight = json::optionalReal(object, "window_height");
    settings.windowX = json::optionalReal(object, "window_x");
    settings.windowY = json::optionalReal(object, "window_y");
    settings.showEventLocationHint = json::boolOr(object, "show_event_location_hint", false);
    return settings;
}

Json AppSettings::toJson() const
{
    Json object = Json::object();
    object["language"] = language;
    object["text_speed"] = textSpeed;
    object["bgm_volume"] = bgmVolume;
    object["se_volume"] = seVolume;
    object["voice_volume"] = voiceVolume;
    object["last_selected_mod_ids"] = lastSelectedModIds;
    object["window_width"] = optionalReal(windowWidth);
    object["window_height"] = optionalReal(windowHeight);
    object["window_x"] = optionalReal(windowX);
    object["window_y"] = optionalReal(windowY);
    object["show_event_location_hint"] = showEventLocationHint;
    if (lastUsedPlayerNames) {
        Json names = Json::object();
        for (const auto& [gender, name] : *lastUsedPlayerNames)
            names[enumName(gender).toStdString()] = name.toJson();
        object["last_used_player_names"] = std::move(names);
    }
    return object;
}

AppSettings AppSettings::copyWith(const Changes& changes) const
{
    AppSettings copy = *this;
    replaceIfGiven(copy.language, changes.language);
    replaceIfGiven(copy.textSpeed, changes.textSpeed);
    replaceIfGiven(copy.bgmVolume, changes.bgmVolume);
    replaceIfGiven(copy.seVolume, changes.seVolume);
    replaceIfGiven(copy.voiceVolume, changes.voiceVolume);
    replaceIfGiven(copy.lastSelectedModIds, changes.lastSelectedModIds);
    replaceIfGiven(copy.windowWidth, changes.windowWidth);
    replaceIfGiven(copy.windowHeight, changes.windowHeight);
    replaceIfGiven(copy.windowX, changes.windowX);
    replaceIfGiven(copy.windowY, changes.windowY);
    replaceIfGiven(copy.lastUsedPlayerNames, changes.lastUsedPlayerNames);
    replaceIfGiven(copy.showEventLocationHint, changes.showEventLocationHint);
    return copy;
}

} // namespace velmoria
