/*
 * Converts the settings record to and from JSON and makes altered copies of it. Both fromJson
 * overloads choose where warning lines go and then share readSettings, which hands that one
 * Problems object to the helper behind each key. A bad value is caught in the helper that reads
 * it, so the fields after it are still read. The keys are spelled once for reading and once for
 * writing, and the two spellings must agree for a saved record to read back.
 */
#include "app_settings.h"

#include "models/copy_with.h"

#include <QDebug>

#include <string>

namespace velmoria {

namespace {

using PlayerNames = OrderedMap<Gender, LastUsedPlayerName>;

QString keyText(std::string_view key)
{
    // The length is passed because a string_view need not end in a zero byte.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// Where the lines on the fields that cannot be used go: into the list when one is given, else to
// the log.
class Problems {
public:
    // The list is borrowed and must outlive this object; null is a valid argument and selects the
    // log.
    explicit Problems(QStringList* list) : list_(list) {}

    // For a field that loses its whole value: the problem `"language" is missing` becomes
    // `Settings: "language" is missing; the default is used`.
    void useDefault(const QString& problem) const
    {
        tell(QStringLiteral("Settings: %1; the default is used").arg(problem));
    }

    // For one element of a list or map, whose other elements are kept.
    void leaveOut(const QString& problem) const
    {
        tell(QStringLiteral("Settings: %1; the entry is left out").arg(problem));
    }

private:
    void tell(const QString& line) const
    {
        if (list_)
            list_->append(line);
        else
            qWarning().noquote() << line;
    }

    QStringList* list_;
};

// A key the settings are always written with, read by `read`. `name` names it in the line.
template<typename T, typename Read>
T field(const Problems& problems, const Json& object, std::string_view key, std::string_view name,
        T fallback, Read read)
{
    // The lookup uses `key` and the warning uses `name`, which can be a dotted path: "family_name"
    // is looked up in its entry but reported as "last_used_player_names.male.family_name".
    const Json* value = json::find(object, key);
    if (!value) {
        problems.useDefault(QStringLiteral("\"%1\" is missing").arg(keyText(name)));
        return fallback;
    }
    // Only a FormatException counts as an unusable value; any other exception passes through and
    // ends the whole read.
    try {
        return read(*value, name);
    } catch (const FormatException& error) {
        problems.useDefault(error.message());
        return fallback;
    }
}

// For a top-level field, whose key already names it fully in a warning.
template<typename T, typename Read>
T field(const Problems& problems, const Json& object, std::string_view key, T fallback, Read read)
{
    return field(problems, object, key, key, std::move(fallback), read);
}

// The geometry is written as null until a close has saved it: null is none, not a missing key.
std::optional<double> windowField(const Problems& problems, const Json& object,
                                  std::string_view key)
{
    // Looks with object.find to tell a null that is present from an absent key; the absent key
    // goes on to field and costs a warning.
    if (const auto found = object.find(key); found != object.end() && found->is_null())
        return std::nullopt;
    // An ill-typed value ends as none too, since the fallback is an empty optional, but with a
    // warning.
    return field(problems, object, key, std::optional<double>(),
                 [](const Json& value, std::string_view name) -> std::optional<double> {
                     return json::toReal(value, name);
                 });
}

// A value that is not an array throws out to the enclosing field call, which takes the default
// list; a bad element is caught inside the loop and costs only itself.
QStringList readModIds(const Problems& problems, const Json& value, std::string_view key)
{
    QStringList ids;
    std::size_t index = 0;
    for (const Json& element : json::toArray(value, key)) {
        try {
            ids.append(json::toString(element, json::elementKey(key, index)));
        } catch (const FormatException& error) {
            problems.leaveOut(error.message());
        }
        // Counts left-out elements too, so that a warning gives the position in the file: in ["a",
        // 5, "b"] the 5 is reported at index 1 and "b" is still index 2.
        ++index;
    }
    return ids;
}

// Each part falls back by itself, so an entry whose three parts are all unusable is still
// returned, with empty texts.
LastUsedPlayerName readName(const Problems& problems, const Json& object, const std::string& name)
{
    LastUsedPlayerName entry;
    entry.familyName =
        field(problems, object, "family_name", name + ".family_name", QString(), json::toString);
    entry.givenName =
        field(problems, object, "given_name", name + ".given_name", QString(), json::toString);
    entry.nickname =
        field(problems, object, "nickname", name + ".nickname", QString(), json::toString);
    return entry;
}

PlayerNames readLastUsedPlayerNames(const Problems& problems, const Json& value,
                                    std::string_view key)
{
    PlayerNames names;
    for (const auto& [genderKey, entry] : json::toObject(value, key).items()) {
        const std::string name = std::string(key) + '.' + genderKey;
        // Tested here rather than through json::toObject, whose exception would leave the loop and
        // cost the whole map instead of this entry.
        if (!entry.is_object()) {
            problems.leaveOut(QStringLiteral("\"%1\" must be an object, not %2")
                                  .arg(QString::fromStdString(name), json::describe(entry)));
            continue;
        }
        // An unknown key shares the male slot, so when "male" is present as well, whichever the
        // iteration reaches last supplies the names.
        const Gender gender =
            enumFromName<Gender>(std::string_view(genderKey)).value_or(Gender::male);
        // A later entry for the same gender replaces the earlier one in its place.
        names.insert(gender, readName(problems, entry, name));
    }
    return names;
}

// Reads the record, telling the problems found where `problems` sends them.
AppSettings readSettings(const Json& object, const Problems& problems)
{
    // A second, untouched record, so that the fallbacks come from the member initialisers and no
    // default value is repeated here.
    const AppSettings defaults;
    AppSettings settings;
    constexpr std::string_view namesKey = "last_used_player_names";
    // toJson leaves this key out when no names are set, so its absence is tested first and never
    // reaches the warning in field.
    if (json::has(object, namesKey))
        settings.lastUsedPlayerNames = field(
            problems, object, namesKey, std::optional<PlayerNames>(),
            [&problems](const Json& value, std::string_view name) -> std::optional<PlayerNames> {
                return readLastUsedPlayerNames(problems, value, name);
            });
    settings.language = field(problems, object, "language", defaults.language, json::toString);
    settings.textSpeed = field(problems, object, "text_speed", defaults.textSpeed, json::toReal);
    settings.bgmVolume = field(problems, object, "bgm_volume", defaults.bgmVolume, json::toReal);
    settings.seVolume = field(problems, object, "se_volume", defaults.seVolume, json::toReal);
    settings.voiceVolume =
        field(problems, object, "voice_volume", defaults.voiceVolume, json::toReal);
    // Both levels report to the same place: field tells of a value that is no list, readModIds of
    // the single ids it drops.
    settings.lastSelectedModIds =
        field(problems, object, "last_selected_mod_ids", defaults.lastSelectedModIds,
              [&problems](const Json& value, std::string_view name) {
                  return readModIds(problems, value, name);
              });
    // The four are read independently, so a width can come back without a height; code using them
    // has to check each one.
    settings.windowWidth = windowField(problems, object, "window_width");
    settings.windowHeight = windowField(problems, object, "window_height");
    settings.windowX = windowField(problems, object, "window_x");
    settings.windowY = windowField(problems, object, "window_y");
    settings.showEventLocationHint = field(problems, object, "show_event_location_hint",
                                           defaults.showEventLocationHint, json::toBool);
    return settings;
}

// Null keeps the key in the file, which windowField then reads as none without a warning.
Json optionalReal(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

// Empty parts are written as well, because readName warns about a key that is absent.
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
    // The temporary Problems lives until the end of this statement, long enough for readSettings,
    // which holds it by reference.
    return readSettings(object, Problems(nullptr));
}

// Lines are appended, so what the list already holds stays in front of them.
AppSettings AppSettings::fromJson(const Json& object, QStringList& problems)
{
    return readSettings(object, Problems(&problems));
}

// A new field needs its line here, in readSettings and in copyWith; if it is missing here, the
// next read warns and falls back to the default.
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

// The receiver stays as it is. Changes holding only a windowWidth of 800 give a record with that
// width and all other fields equal to this one's.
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
