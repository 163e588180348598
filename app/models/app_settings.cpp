#include "app_settings.h"

#include "models/copy_with.h"

#include <QDebug>

#include <string>

namespace velmoria {

namespace {

using PlayerNames = OrderedMap<Gender, LastUsedPlayerName>;

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

void useDefault(const QString& problem)
{
    qWarning().noquote() << QStringLiteral("Settings: %1; the default is used").arg(problem);
}

void leaveOut(const QString& problem)
{
    qWarning().noquote() << QStringLiteral("Settings: %1; the entry is left out").arg(problem);
}

// A key the settings are always written with, read by `read`. `name` names it in the warning.
template<typename T, typename Read>
T field(const Json& object, std::string_view key, std::string_view name, T fallback, Read read)
{
    const Json* value = json::find(object, key);
    if (!value) {
        useDefault(QStringLiteral("\"%1\" is missing").arg(keyText(name)));
        return fallback;
    }
    try {
        return read(*value, name);
    } catch (const FormatException& error) {
        useDefault(error.message());
        return fallback;
    }
}

template<typename T, typename Read>
T field(const Json& object, std::string_view key, T fallback, Read read)
{
    return field(object, key, key, std::move(fallback), read);
}

// The geometry is written as null until a close has saved it: null is none, not a missing key.
std::optional<double> windowField(const Json& object, std::string_view key)
{
    if (const auto found = object.find(key); found != object.end() && found->is_null())
        return std::nullopt;
    return field(object, key, std::optional<double>(),
                 [](const Json& value, std::string_view name) -> std::optional<double> {
                     return json::toReal(value, name);
                 });
}

QStringList readModIds(const Json& value, std::string_view key)
{
    QStringList ids;
    std::size_t index = 0;
    for (const Json& element : json::toArray(value, key)) {
        try {
            ids.append(json::toString(element, json::elementKey(key, index)));
        } catch (const FormatException& error) {
            leaveOut(error.message());
        }
        ++index;
    }
    return ids;
}

LastUsedPlayerName readName(const Json& object, const std::string& name)
{
    LastUsedPlayerName entry;
    entry.familyName =
        field(object, "family_name", name + ".family_name", QString(), json::toString);
    entry.givenName = field(object, "given_name", name + ".given_name", QString(), json::toString);
    entry.nickname = field(object, "nickname", name + ".nickname", QString(), json::toString);
    return entry;
}

PlayerNames readLastUsedPlayerNames(const Json& value, std::string_view key)
{
    PlayerNames names;
    for (const auto& [genderKey, entry] : json::toObject(value, key).items()) {
        const std::string name = std::string(key) + '.' + genderKey;
        if (!entry.is_object()) {
            leaveOut(QStringLiteral("\"%1\" must be an object, not %2")
                         .arg(QString::fromStdString(name), json::describe(entry)));
            continue;
        }
        const Gender gender =
            enumFromName<Gender>(std::string_view(genderKey)).value_or(Gender::male);
        // A later entry for the same gender replaces the earlier one in its place.
        names.insert(gender, readName(entry, name));
    }
    return names;
}

Json optionalReal(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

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
    const AppSettings defaults;
    AppSettings settings;
    constexpr std::string_view namesKey = "last_used_player_names";
    if (json::has(object, namesKey))
        settings.lastUsedPlayerNames =
            field(object, namesKey, std::optional<PlayerNames>(),
                  [](const Json& value, std::string_view name) -> std::optional<PlayerNames> {
                      return readLastUsedPlayerNames(value, name);
                  });
    settings.language = field(object, "language", defaults.language, json::toString);
    settings.textSpeed = field(object, "text_speed", defaults.textSpeed, json::toReal);
    settings.bgmVolume = field(object, "bgm_volume", defaults.bgmVolume, json::toReal);
    settings.seVolume = field(object, "se_volume", defaults.seVolume, json::toReal);
    settings.voiceVolume = field(object, "voice_volume", defaults.voiceVolume, json::toReal);
    settings.lastSelectedModIds =
        field(object, "last_selected_mod_ids", defaults.lastSelectedModIds, readModIds);
    settings.windowWidth = windowField(object, "window_width");
    settings.windowHeight = windowField(object, "window_height");
    settings.windowX = windowField(object, "window_x");
    settings.windowY = windowField(object, "window_y");
    settings.showEventLocationHint =
        field(object, "show_event_location_hint", defaults.showEventLocationHint, json::toBool);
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
