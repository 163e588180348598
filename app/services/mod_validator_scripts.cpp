// The steps of the MOD check that look inside the event-script files: readability, enumeration
// values, id match, portrait texts, asset references and scene ids. They read the JSON as it
// stands rather than building scripts, so that they can point at the exact key at fault.
#include "mod_validator.h"

#include "models/enum_info.h"
#include "models/enums.h"
#include "models/errors.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>

namespace velmoria {

namespace {

// The scenes of a script; nullptr when it has none. "scenes" of another kind than a list
// fails, which ends the script's checks.
const Json* scenesOf(const Json& script)
{
    return json::optionalArray(script, "scenes");
}

// A scene or an option whose keys a check reads; another kind than an object fails.
const Json& objectAt(const Json& list, std::size_t index)
{
    const Json& element = list[index];
    if (!element.is_object())
        throw FormatException(QStringLiteral("Element %1 is not an object").arg(index));
    return element;
}

// The text under key as the script holds it; nullptr when absent, null or of another kind
// (such values are passed over).
const std::string* textAt(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

// The text under key; nullptr when absent or null. Another kind ends the script's checks.
const std::string* requiredTextAt(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    if (value && !value->is_string())
        throw FormatException(QStringLiteral("\"%1\" must be a text")
                                  .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
    return value ? &value->get_ref<const std::string&>() : nullptr;
}

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

template<NamedEnum E>
bool isName(std::string_view text)
{
    return enumFromName<E>(text).has_value();
}

// The scene-type test without leaving UTF-8 where the conversion stays in ASCII, which is
// every type a script is likely to hold.
bool isSceneTypeName(const std::string& type)
{
    if (type.find('_') == std::string::npos)
        return isName<SceneType>(type);
    std::string camel;
    camel.reserve(type.size());
    bool partStart = false;
    for (const char c : type) {
        if (c == '_') {
            partStart = true;
            continue;
        }
        if (partStart && (static_cast<unsigned char>(c) & 0x80))
            return ModValidator::isValidSceneType(ModValidator::snakeCaseToCamelCase(qText(type)));
        camel += partStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        partStart = false;
    }
    return isName<SceneType>(camel);
}

QString indexText(std::size_t index)
{
    return QString::number(index);
}

QString sceneField(std::size_t scene, const char* key)
{
    return QStringLiteral("scenes[%1].%2").arg(scene).arg(QLatin1String(key));
}

QString elementField(std::size_t scene, const char* list, std::size_t element, const char* key)
{
    QString field =
        QStringLiteral("scenes[%1].%2[%3]").arg(scene).arg(QLatin1String(list)).arg(element);
    if (key)
        field += u'.' + QLatin1String(key);
    return field;
}

} // namespace

QCoro::Task<> ModValidator::forEachScript(ModFolder& folder, const ModMetadata& metadata,
                                          bool withEndings, ScriptCheck check) const
{
    if (!metadata.character)
        co_return;
    const auto visit = [&check](const Json& script, const QString& id, const QString& file,
                                bool isEnding) {
        try {
            check(ScriptVisit{script, id, file, isEnding});
        } catch (const std::exception&) {
        }
    };
    for (const EventDefinition& event : metadata.character->events)
        if (const std::shared_ptr<const Json> script =
                co_await decodedScript(folder, event.scriptFile))
            visit(*script, event.id, event.scriptFile, false);
    if (!withEndings)
        co_return;
    for (const EndingDefinition& ending : metadata.character->endings)
        if (const std::shared_ptr<const Json> script =
                co_await decodedScript(folder, ending.scriptFile))
            visit(*script, ending.id, ending.scriptFile, true);
}

QString ModValidator::snakeCaseToCamelCase(const QString& text)
{
    const QStringList parts = text.split(u'_');
    QString result = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty())
            result += parts[i].first(1).toUpper() + parts[i].sliced(1);
    return result;
}

bool ModValidator::isValidSceneType(const QString& text)
{
    return enumFromName<SceneType>(text).has_value();
}

bool ModValidator::isValidRelationship(const QString& text)
{
    return enumFromName<Relationship>(text).has_value();
}

bool ModValidator::isValidTimeOfDay(const QString& text)
{
    return enumFromName<TimeOfDay>(text).has_value();
}

bool ModValidator::isValidEndingType(const QString& text)
{
    return enumFromName<EndingType>(text).has_value();
}

// ---- Step 6: event scripts ----

QCoro::Task<> ModValidator::validateEventScripts(ModFolder& folder, const ModMetadata& metadata,
                                                 QList<ValidationError>& errors,
                                                 QList<ValidationWarning>& warnings) const
{
    if (!metadata.character)
        co_return;
    for (const EventDefinition& event : metadata.character->events) {
        const std::optional<ScriptRead> read = co_await readScript(folder, event.scriptFile);
        if (!read)
            continue;
        if (!read->script) {
            errors.append(
                error("INVALID_JSON", Json{{"error", read->failure}}, {}, event.scriptFile));
            continue;
        }
        const Json& script = *read->script;
        // A key present as null counts as defined here.
        if (!script.contains("event_id"))
            errors.append(error("EVENT_ID_NOT_DEFINED", {}, {}, event.scriptFile));
        const auto scenes = script.find("scenes");
        if (scenes == script.end())
            errors.append(error("SCENES_NOT_DEFINED", {}, {}, event.scriptFile));
        if (scenes != script.end() && scenes->is_array()) {
            if (scenes->empty())
                warnings.append(warning("EMPTY_EVENT_SCRIPT", {}, {}, event.scriptFile));
        } else {
            errors.append(error("SCENES_NOT_ARRAY", {}, {}, event.scriptFile));
        }
    }
}

// ---- Step 7: enumeration values ----

QCoro::Task<> ModValidator::validateEnumValues(ModFolder& folder, const ModMetadata& metadata,
                                               QList<ValidationError>& errors) const
{
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        if (visit.isEnding)
            validateEndingScriptEnums(visit.script, visit.scriptFile, errors);
        else
            validateEventScriptEnums(visit.script, visit.scriptFile, folder.audioActions, errors);
    };
    co_await forEachScript(folder, metadata, true, check);
}

void ModValidator::validateEventScriptEnums(const Json& script, const QString& scriptFile,
                                            const TextSet& audioActions,
                                            QList<ValidationError>& errors) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    const auto isAudioAction = [&audioActions](const Json& action) {
        return action.is_string() && audioActions.contains(action.get_ref<const std::string&>());
    };

    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& scene = objectAt(*scenes, i);
        const std::string* type = validateTypeAndRelationship(scene, i, scriptFile, errors);

        const struct {
            const char* key;
            const char* code;
        } audioKeys[] = {{"bgm_action", "INVALID_BGM_ACTION"},
                         {"se_action", "INVALID_SE_ACTION"},
                         {"voice_action", "INVALID_VOICE_ACTION"}};
        for (const auto& [key, code] : audioKeys)
            if (const Json* action = json::find(scene, key); action && !isAudioAction(*action))
                errors.append(error(code, Json{{"action", *action}, {"scene", indexText(i)}},
                                    sceneField(i, key), scriptFile));

        // The type as written: a scene typed timeAdvance or endingTitle is not looked at here.
        if (type && *type == "time_advance")
            if (const std::string* time = requiredTextAt(scene, "advance_to_time");
                time && !isName<TimeOfDay>(*time))
                errors.append(error("INVALID_TIME_OF_DAY",
                                    Json{{"time", *time}, {"scene", indexText(i)}},
                                    sceneField(i, "advance_to_time"), scriptFile));
        if (type && *type == "ending_title")
            if (const std::string* endingType = requiredTextAt(scene, "ending_type");
                endingType && !isName<EndingType>(*endingType))
                errors.append(error("INVALID_ENDING_TYPE",
                                    Json{{"type", *endingType}, {"scene", indexText(i)}},
                                    sceneField(i, "ending_type"), scriptFile));

        const Json* choices = json::find(scene, "choices");
        if (!choices || !choices->is_array())
            continue;
        for (std::size_t j = 0; j < choices->size(); ++j)
            if (const std::string* relationship = textAt(objectAt(*choices, j), "relationship");
                relationship && !isName<Relationship>(*relationship))
                errors.append(error("INVALID_RELATIONSHIP",
                                    Json{{"relationship", *relationship},
                                         {"scene", indexText(i)},
                                         {"choice", indexText(j)}},
                                    elementField(i, "choices", j, "relationship"), scriptFile));
    }
}

const std::string* ModValidator::validateTypeAndRelationship(const Json& scene, std::size_t index,
                                                             const QString& scriptFile,
                                                             QList<ValidationError>& errors)
{
    const std::string* type = requiredTextAt(scene, "type");
    if (type && !isSceneTypeName(*type))
        errors.append(error("INVALID_SCENE_TYPE",
                            Json{{"type", *type}, {"scene", indexText(index)}},
                            sceneField(index, "type"), scriptFile));
    if (const std::string* relationship = textAt(scene, "relationship");
        relationship && !isName<Relationship>(*relationship))
        errors.append(error("INVALID_RELATIONSHIP",
                            Json{{"relationship", *relationship}, {"scene", indexText(index)}},
                            sceneField(index, "relationship"), scriptFile));
    return type;
}

void ModValidator::validateEndingScriptEnums(const Json& script, const QString& scriptFile,
                                             QList<ValidationError>& errors) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    for (std::size_t i = 0; i < scenes->size(); ++i)
        validateTypeAndRelationship(objectAt(*scenes, i), i, scriptFile, errors);
}

// ---- Step 8: id match ----

QCoro::Task<> ModValidator::validateEventIdConsistency(ModFolder& folder,
                                                       const ModMetadata& metadata,
                                                       QList<ValidationError>& errors) const
{
    if (!metadata.character)
        co_return;
    const auto check = [&errors](const Json& script, const QString& expected, const char* code,
                                 const QString& field, const QString& scriptFile) {
        const std::string* actual = requiredTextAt(script, "event_id");
        if (actual && qText(*actual) != expected)
            errors.append(
                error(code, Json{{"expected", expected}, {"actual", *actual}}, field, scriptFile));
    };
    const ScriptCheck checkVisit = [&](const ScriptVisit& visit) {
        if (visit.isEnding)
            check(visit.script, visit.definitionId, "ENDING_ID_MISMATCH",
                  QStringLiteral("endings.") + visit.definitionId, visit.scriptFile);
        else
            check(visit.script, visit.definitionId, "EVENT_ID_MISMATCH",
                  QStringLiteral("events.") + visit.definitionId, visit.scriptFile);
    };
    co_await forEachScript(folder, metadata, true, checkVisit);
}

// ---- Step 9: portrait texts ----

QCoro::Task<> ModValidator::validatePortraitPaths(ModFolder& folder, const ModMetadata& metadata,
                                                  QList<ValidationWarning>& warnings) const
{
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        validatePortraitPathsInScript(visit.script, visit.scriptFile, warnings);
    };
    co_await forEachScript(folder, metadata, false, check);
}

void ModValidator::validatePortraitPathsInScript(const Json& script, const QString& scriptFile,
                                                 QList<ValidationWarning>& warnings) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        // "clothing.emotion" or a bare emotion; an object of texts by season is not looked at.
        const std::string* portrait = textAt(objectAt(*scenes, i), "portrait");
        if (portrait && std::count(portrait->cbegin(), portrait->cend(), '.') > 1)
            warnings.append(warning("INVALID_PORTRAIT_PATH",
                                    Json{{"path", *portrait}, {"scene", indexText(i)}},
                                    sceneField(i, "portrait"), scriptFile));
    }
}

// ---- Step 10: asset references ----

QCoro::Task<> ModValidator::validateAssetReferences(ModFolder& folder, const ModMetadata& metadata,
                                                    QList<ValidationError>& errors,
                                                    QList<ValidationWarning>& warnings) const
{
    if (!metadata.character)
        co_return;
    const Character& character = *metadata.character;
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        validateAssetReferencesInScript(folder, character, visit.script, visit.scriptFile, errors,
                                        warnings);
    };
    co_await forEachScript(folder, metadata, false, check);
}

void ModValidator::validateAssetReferencesInScript(ModFolder& folder, const Character& character,
                                                   const Json& script, const QString& scriptFile,
                                                   QList<ValidationError>& errors,
                                                   QList<ValidationWarning>& warnings) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    // Without step 1 no location is known.
    const TextSet noLocations;
    const TextSet& locationIds = folder.locationIds ? *folder.locationIds : noLocations;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& scene = objectAt(*scenes, i);
        if (const std::string* location = textAt(scene, "location");
            location && !locationIds.contains(*location))
            errors.append(error("INVALID_LOCATION_ID",
                                Json{{"id", *location}, {"scene", indexText(i)}},
                                sceneField(i, "location"), scriptFile));

        // Besides locations a background may be the protagonist's room, a CG or a MOD's own.
        if (const std::string* background = textAt(scene, "background");
            background && !background->starts_with("custom_") && !background->starts_with("cg:") &&
            *background != "my_room" && !locationIds.contains(*background))
            warnings.append(warning("INVALID_BACKGROUND_ID",
                                    Json{{"id", *background}, {"scene", indexText(i)}},
                                    sceneField(i, "background"), scriptFile));

        const std::string* cg = textAt(scene, "cg");
        if (!cg)
            continue;
        const CgMetadata* entry =
            character.cgGallery ? character.cgGallery->find(qText(*cg)) : nullptr;
        if (!entry) {
            warnings.append(warning("MISSING_CG_DEFINITION",
                                    Json{{"id", *cg}, {"scene", indexText(i)}}, sceneField(i, "cg"),
                                    scriptFile));
            continue;
        }
        // Paths by season are not tested on disk.
        if (!entry->path.is_string())
            continue;
        const QString path = qText(entry->path.get_ref<const std::string&>());
        if (!modFile(folder, path))
            errors.append(error("MISSING_CG_FILE", Json{{"path", path}, {"scene", indexText(i)}},
                                sceneField(i, "cg"), scriptFile));
    }
}

// ---- Step 11: scene ids ----

QCoro::Task<> ModValidator::validateSceneIds(ModFolder& folder, const ModMetadata& metadata,
                                             QList<ValidationError>& errors) const
{
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        validateSceneIdsInScript(visit.script, visit.scriptFile, errors);
    };
    co_await forEachScript(folder, metadata, true, check);
}

void ModValidator::validateSceneIdsInScript(const Json& script, const QString& scriptFile,
                                            QList<ValidationError>& errors) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;

    // Every id of the script first, so that a jump to a later scene is good. The views point
    // into the script, which outlives them.
    std::unordered_set<std::string_view> sceneIds;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const std::string* id = requiredTextAt(objectAt(*scenes, i), "scene_id");
        if (id && !sceneIds.insert(*id).second)
            errors.append(error("DUPLICATE_SCENE_ID", Json{{"id", *id}, {"scene", indexText(i)}},
                                sceneField(i, "scene_id"), scriptFile));
    }

    // Details "id", "scene", then the index of the option or list element when there is one.
    const auto missing = [&](const std::string& id, std::size_t scene, const char* elementKey,
                             std::size_t element, QString field) {
        Json details{{"id", id}, {"scene", indexText(scene)}};
        if (elementKey)
            details[elementKey] = indexText(element);
        errors.append(
            error("MISSING_SCENE_REFERENCE", std::move(details), std::move(field), scriptFile));
    };
    const auto isKnown = [&sceneIds](const std::string* id) { return sceneIds.contains(*id); };
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& scene = objectAt(*scenes, i);
        if (const std::string* next = textAt(scene, "next_scene"); next && !isKnown(next))
            missing(*next, i, nullptr, 0, sceneField(i, "next_scene"));

        const struct {
            const char* key;
            const char* detail;
        } optionLists[] = {{"choices", "choice"}, {"branches", "branch"}};
        for (const auto& [key, detail] : optionLists) {
            const Json* options = json::find(scene, key);
            if (!options || !options->is_array())
                continue;
            for (std::size_t j = 0; j < options->size(); ++j)
                if (const std::string* next = textAt(objectAt(*options, j), "next_scene");
                    next && !isKnown(next))
                    missing(*next, i, detail, j, elementField(i, key, j, "next_scene"));
        }

        if (const std::string* next = textAt(scene, "default_next_scene"); next && !isKnown(next))
            missing(*next, i, nullptr, 0, sceneField(i, "default_next_scene"));

        const Json* nextScenes = json::find(scene, "next_scenes");
        if (!nextScenes || !nextScenes->is_array())
            continue;
        for (std::size_t j = 0; j < nextScenes->size(); ++j) {
            const Json& next = (*nextScenes)[j];
            if (!next.is_string())
                throw FormatException(QStringLiteral("next_scenes[%1] is not a text").arg(j));
            if (!isKnown(&next.get_ref<const std::string&>()))
                missing(next.get_ref<const std::string&>(), i, "index", j,
                        elementField(i, "next_scenes", j, nullptr));
        }
    }
}

} // namespace velmoria
