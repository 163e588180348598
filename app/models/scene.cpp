/*
 * Turns the JSON objects of a script into scenes and holds the key groups that the kinds share.
 * Scene::fromJson maps the type text to a SceneType, and readKind runs that kind's reader. The
 * reader passes the same flat object on to the groups, which pick out their own keys. On the way
 * back a kind starts from jsonHead and lets the groups append, so the order of those calls is the
 * key order of the written scene.
 */
#include "scene.h"

#include "models/scene_kinds.h"

namespace velmoria {

namespace {

QString keyText(const std::string& key)
{
    return QString::fromStdString(key);
}

StatChanges readStatChanges(const Json& value, const std::string& key)
{
    StatChanges changes;
    // The path grows by one level for each stat: under "stat_changes_for.mia" a stat "charm" is
    // read as "stat_changes_for.mia.charm".
    for (const auto& [stat, delta] : json::toObject(value, key).items())
        changes.insert(keyText(stat), json::toInt64(delta, key + '.' + stat));
    return changes;
}

Json statChangesJson(const StatChanges& changes)
{
    // Starting from an explicit object keeps an empty map as {}; a default Json would be written
    // as null.
    Json object = Json::object();
    for (const auto& [stat, delta] : changes)
        object[stat.toStdString()] = delta;
    return object;
}

Json statChangesForJson(const StatChangesFor& changes)
{
    Json object = Json::object();
    for (const auto& [characterId, stats] : changes)
        object[characterId.toStdString()] = statChangesJson(stats);
    return object;
}

Json variablesJson(const OrderedMap<QString, Json>& variables)
{
    Json object = Json::object();
    for (const auto& [name, value] : variables)
        object[name.toStdString()] = value;
    return object;
}

// "type" as toJson writes it: the SceneType name, except two kinds that keep their snake_case
// spelling. Both spellings read back to the same kind.
std::string writtenTypeName(SceneType type)
{
    switch (type) {
    case SceneType::locationChange:
        return "location_change";
    case SceneType::unlockCharacter:
        return "unlock_character";
    // The other names have no underscore, so snakeCaseToCamelCase returns them unchanged and
    // enumFromName finds them again.
    default:
        return std::string(enumNameView(type));
    }
}

// The "scene_id" of a scene whose type is missing, for the message.
QString sceneIdText(const Json& object)
{
    const Json* id = json::find(object, "scene_id");
    if (!id)
        return QStringLiteral("unknown");
    // A text id is shown without quotes. Any other value, such as the number 12, is dumped as
    // JSON, so the message can still point to the scene.
    if (id->is_string())
        return json::toString(*id, "scene_id");
    return QString::fromStdString(id->dump());
}

// The extra arguments go to the kind's reader as they are: the locale for dialogue and choice,
// none for the other kinds. The finished scene moves into shared storage as const.
template<typename Kind, typename... Arguments>
std::shared_ptr<const Scene> readKind(const Json& object, const Arguments&... arguments)
{
    return std::make_shared<const Kind>(Kind::fromJson(object, arguments...));
}

} // namespace

// These keys lie in the scene object itself beside the kind's own keys, hence the "bgm_" prefix. A
// scene with none of them gets a group of empty optionals, and writeTo then adds no key.
SceneBgm SceneBgm::fromJson(const Json& scene)
{
    SceneBgm bgm;
    bgm.bgm = json::optionalString(scene, "bgm");
    bgm.fadeIn = json::optionalReal(scene, "bgm_fade_in");
    bgm.fadeOut = json::optionalReal(scene, "bgm_fade_out");
    bgm.volume = json::optionalReal(scene, "bgm_volume");
    bgm.action = json::optionalString(scene, "bgm_action");
    return bgm;
}

void SceneBgm::writeTo(Json& scene) const
{
    writeIfSet(scene, "bgm", bgm);
    writeIfSet(scene, "bgm_fade_in", fadeIn);
    writeIfSet(scene, "bgm_fade_out", fadeOut);
    writeIfSet(scene, "bgm_volume", volume);
    writeIfSet(scene, "bgm_action", action);
}

SceneSe SceneSe::fromJson(const Json& scene)
{
    SceneSe se;
    se.se = json::optionalString(scene, "se");
    se.fadeIn = json::optionalReal(scene, "se_fade_in");
    se.fadeOut = json::optionalReal(scene, "se_fade_out");
    se.volume = json::optionalReal(scene, "se_volume");
    se.action = json::optionalString(scene, "se_action");
    return se;
}

void SceneSe::writeTo(Json& scene) const
{
    writeIfSet(scene, "se", se);
    writeIfSet(scene, "se_fade_in", fadeIn);
    writeIfSet(scene, "se_fade_out", fadeOut);
    writeIfSet(scene, "se_volume", volume);
    writeIfSet(scene, "se_action", action);
}

// Both languages are read whatever the locale, unlike the text of a line, so both paths are still
// there when the scene is written.
SceneVoice SceneVoice::fromJson(const Json& scene)
{
    SceneVoice voice;
    voice.voiceJa = json::optionalString(scene, "voice_ja");
    voice.voiceEn = json::optionalString(scene, "voice_en");
    voice.fadeIn = json::optionalReal(scene, "voice_fade_in");
    voice.fadeOut = json::optionalReal(scene, "voice_fade_out");
    voice.volume = json::optionalReal(scene, "voice_volume");
    voice.action = json::optionalString(scene, "voice_action");
    return voice;
}

void SceneVoice::writeTo(Json& scene) const
{
    writeIfSet(scene, "voice_ja", voiceJa);
    writeIfSet(scene, "voice_en", voiceEn);
    writeIfSet(scene, "voice_fade_in", fadeIn);
    writeIfSet(scene, "voice_fade_out", fadeOut);
    writeIfSet(scene, "voice_volume", volume);
    writeIfSet(scene, "voice_action", action);
}

SceneStateChanges SceneStateChanges::fromJson(const Json& object)
{
    SceneStateChanges changes;
    changes.flagsSet = json::optionalStringList(object, "flags_set");
    changes.flagsUnset = json::optionalStringList(object, "flags_unset");
    // Absent and empty stay apart: no "variables" key leaves the optional unset, while {} gives a
    // present empty map that is written back as {}.
    if (const Json* variables = json::optionalObject(object, "variables")) {
        OrderedMap<QString, Json> values;
        for (const auto& [name, value] : variables->items())
            values.insert(keyText(name), value);
        changes.variables = values;
    }
    if (const Json* stats = json::find(object, "stat_changes"))
        changes.statChanges = readStatChanges(*stats, "stat_changes");
    if (const Json* characters = json::optionalObject(object, "stat_changes_for")) {
        StatChangesFor statChangesFor;
        for (const auto& [characterId, stats] : characters->items())
            statChangesFor.insert(keyText(characterId),
                                  readStatChanges(stats, "stat_changes_for." + characterId));
        changes.statChangesFor = statChangesFor;
    }
    changes.relationship = json::optionalString(object, "relationship");
    return changes;
}

void SceneStateChanges::writeTo(Json& object) const
{
    writeIfSet(object, "flags_set", flagsSet);
    writeIfSet(object, "flags_unset", flagsUnset);
    if (variables)
        object["variables"] = variablesJson(*variables);
    if (statChanges)
        object["stat_changes"] = statChangesJson(*statChanges);
    if (statChangesFor)
        object["stat_changes_for"] = statChangesForJson(*statChangesFor);
    writeIfSet(object, "relationship", relationship);
}

// Same keys as writeTo in another order: with flagsSet and statChanges both present, writeTo puts
// "flags_set" first and this puts "stat_changes" first. A new field has to be added to both.
void SceneStateChanges::writeStatsFirstTo(Json& object) const
{
    if (statChanges)
        object["stat_changes"] = statChangesJson(*statChanges);
    if (statChangesFor)
        object["stat_changes_for"] = statChangesForJson(*statChangesFor);
    writeIfSet(object, "flags_set", flagsSet);
    writeIfSet(object, "flags_unset", flagsUnset);
    if (variables)
        object["variables"] = variablesJson(*variables);
    writeIfSet(object, "relationship", relationship);
}

// The object is the nested "effects" value, not the scene, so its keys need no prefix.
PortraitEffects PortraitEffects::fromJson(const Json& object)
{
    PortraitEffects effects;
    effects.scale = json::optionalReal(object, "scale");
    effects.opacity = json::optionalReal(object, "opacity");
    effects.brightness = json::optionalReal(object, "brightness");
    effects.offsetX = json::optionalReal(object, "offset_x");
    effects.offsetY = json::optionalReal(object, "offset_y");
    effects.color = json::optionalString(object, "color");
    effects.colorIntensity = json::optionalReal(object, "color_intensity");
    effects.colorBrightness = json::optionalReal(object, "color_brightness");
    return effects;
}

Json PortraitEffects::toJson() const
{
    Json object = Json::object();
    writeIfSet(object, "scale", scale);
    writeIfSet(object, "opacity", opacity);
    writeIfSet(object, "brightness", brightness);
    writeIfSet(object, "offset_x", offsetX);
    writeIfSet(object, "offset_y", offsetY);
    writeIfSet(object, "color", color);
    writeIfSet(object, "color_intensity", colorIntensity);
    writeIfSet(object, "color_brightness", colorBrightness);
    return object;
}

// With {"spring": "a.png", "default": "b.png"}, spring gives "a.png" and another season gives
// "b.png". Without "default", the other seasons give none.
std::optional<QString> portraitForSeason(const std::optional<Json>& portrait, Season season)
{
    if (!portrait)
        return std::nullopt;
    if (portrait->is_string())
        return json::toString(*portrait, "portrait");
    if (!portrait->is_object())
        return std::nullopt;

    // A season key holding null decides too: it is present, so "default" is not tried.
    const std::string seasonName(enumNameView(season));
    // This needs the object's own find, since json::find reports a null value as absent and would
    // let "default" take over.
    auto found = portrait->find(seasonName);
    if (found == portrait->end())
        found = portrait->find("default");
    if (found == portrait->end() || found->is_null())
        return std::nullopt;
    return json::toString(*found, "portrait." + found.key());
}

std::shared_ptr<const Scene> Scene::fromJson(const Json& object, const QLocale& locale)
{
    // The type is looked up with find rather than a required read so that the message can name the
    // scene by its id. A null type counts as missing too.
    const Json* typeValue = json::find(object, "type");
    if (!typeValue)
        throw FormatException(QStringLiteral("Required field \"type\" is missing in scene: ") +
                              sceneIdText(object));
    const QString typeText = json::toString(*typeValue, "type");
    // The text "character_show" becomes "characterShow" and matches SceneType::characterShow. The
    // error below quotes the text as the script wrote it.
    const std::optional<SceneType> type = enumFromName<SceneType>(snakeCaseToCamelCase(typeText));
    if (!type)
        throw FormatException(QStringLiteral("Unknown scene type \"%1\"").arg(typeText));

    // The switch has no default and each case returns, so a new SceneType needs a case here:
    // without one, control would reach Q_UNREACHABLE, which is undefined behaviour.
    switch (*type) {
    case SceneType::image:
        return readKind<ImageScene>(object);
    case SceneType::dialogue:
        return readKind<DialogueScene>(object, locale);
    case SceneType::choice:
        return readKind<ChoiceScene>(object, locale);
    case SceneType::conditional:
        return readKind<ConditionalScene>(object);
    case SceneType::random:
        return readKind<RandomScene>(object);
    case SceneType::characterShow:
        return readKind<CharacterShowScene>(object);
    case SceneType::characterHide:
        return readKind<CharacterHideScene>(object);
    case SceneType::endingTitle:
        return readKind<EndingTitleScene>(object);
    case SceneType::timeAdvance:
        return readKind<TimeAdvanceScene>(object);
    case SceneType::locationChange:
        return readKind<LocationChangeScene>(object);
    case SceneType::unlockCharacter:
        return readKind<UnlockCharacterScene>(object);
    case SceneType::end:
        return readKind<EndScene>(object);
    }
    Q_UNREACHABLE();
}

Json Scene::jsonHead() const
{
    Json object = Json::object();
    object["scene_id"] = sceneId;
    object["type"] = writtenTypeName(type());
    return object;
}

QString Scene::snakeCaseToCamelCase(const QString& text)
{
    // split returns at least one part, even for empty text, so first() has an element. A text
    // without underscores is that single part and comes back unchanged.
    const QStringList parts = text.split(u'_');
    QString result = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // first(1) needs a character to take, so the empty part in "time__advance" is skipped and
        // the result is "timeAdvance".
        if (!part.isEmpty())
            result += part.first(1).toUpper() + part.sliced(1);
    }
    return result;
}

} // namespace velmoria
