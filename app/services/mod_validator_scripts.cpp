// The steps of the MOD check that read the event-script files and their enumeration values, and
// the walk over the scripts that every step looking inside them takes. They read the JSON as it
// stands rather than building scripts, so that they can point at the exact key at fault; the
// steps that match what a script names are in mod_validator_references.cpp.
#include "mod_validator.h"

#include "models/enum_info.h"
#include "models/enums.h"
#include "models/errors.h"
#include "services/script_fields.h"

#include <exception>
#include <string>
#include <string_view>

namespace velmoria {

using namespace script_fields;

// Visits the scripts one after another in definition order, so findings come in a stable order.
// Two definitions that name the same file cause two visits of it, each with its own id, and
// findings about its contents are then repeated.
QCoro::Task<> ModValidator::forEachScript(ModFolder& folder, const ModMetadata& metadata,
                                          bool withEndings, ScriptCheck check) const
{
    if (!metadata.character)
        co_return;
    // Guards each visit on its own, so that one script with an odd shape does not stop those after
    // it. The exception is dropped without a finding; what the check appended before the throw is
    // already in the caller's list.
    const auto visit = [&check](const Json& script, const QString& id, const QString& file,
                                bool isEnding) {
        try {
            check(ScriptVisit{script, id, file, isEnding});
        } catch (const std::exception&) {
        }
    };
    // A null script is skipped silently, as step 6 reports event files that do not decode. The
    // read is outside the guard in visit, so a throw from it ends the whole step. The shared
    // pointer keeps the script alive during the visit.
    for (const EventDefinition& event : metadata.character->events)
        if (const std::shared_ptr<const Json> script =
                co_await decodedScript(folder, event.scriptFile))
            visit(*script, event.id, event.scriptFile, false);
    // Steps that pass false see event scripts only.
    if (!withEndings)
        co_return;
    for (const EndingDefinition& ending : metadata.character->endings)
        if (const std::shared_ptr<const Json> script =
                co_await decodedScript(folder, ending.scriptFile))
            visit(*script, ending.id, ending.scriptFile, true);
}

QString ModValidator::snakeCaseToCamelCase(const QString& text)
{
    // Empty parts are kept and an empty text gives one empty part, so first() below always has an
    // element.
    const QStringList parts = text.split(u'_');
    QString result = parts.first();
    // Doubled or trailing underscores leave empty parts, which have no first character to take:
    // "show__cg_" splits into "show", "", "cg", "" and gives "showCg". A leading underscore leaves
    // the first part empty, so "_show" becomes "Show".
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty())
            result += parts[i].first(1).toUpper() + parts[i].sliced(1);
    return result;
}

// The script step does not use this test for a scene's type; validateTypeAndRelationship asks
// isSceneTypeName instead.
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
    // Calls readScript directly rather than going through forEachScript, which skips scripts that
    // did not decode and would lose the failure text needed here.
    for (const EventDefinition& event : metadata.character->events) {
        const std::optional<ScriptRead> read = co_await readScript(folder, event.scriptFile);
        if (!read)
            continue;
        // A result without a script means the file was found but could not be decoded. The
        // continue is needed because the pointer is dereferenced next.
        if (!read->script) {
            errors.append(
                error("INVALID_JSON", Json{{"error", read->failure}}, {}, event.scriptFile));
            continue;
        }
        // Stays valid for the rest of the iteration because read shares ownership of the script.
        const Json& script = *read->script;
        // A key present as null counts as defined here.
        if (!script.contains("event_id"))
            errors.append(error("EVENT_ID_NOT_DEFINED", {}, {}, event.scriptFile));
        const auto scenes = script.find("scenes");
        if (scenes == script.end())
            errors.append(error("SCENES_NOT_DEFINED", {}, {}, event.scriptFile));
        // An empty array is only a warning. The else branch also takes a script with no "scenes"
        // key, which therefore gets both SCENES_NOT_DEFINED and SCENES_NOT_ARRAY.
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
    // The audio actions come from the folder's view of the configuration, so that must be filled
    // before this step; with an empty set every audio action in an event script is reported.
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        if (visit.isEnding)
            validateEndingScriptEnums(visit.script, visit.scriptFile, errors);
        else
            validateEventScriptEnums(visit.script, visit.scriptFile, folder.audioActions, errors);
    };
    co_await forEachScript(folder, metadata, true, check);
}

// Checks the scenes in order and, within a scene, the type, relationship, audio actions,
// type-dependent fields and choices. A throw in one scene leaves the later ones unchecked.
void ModValidator::validateEventScriptEnums(const Json& script, const QString& scriptFile,
                                            const TextSet& audioActions,
                                            QList<ValidationError>& errors) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    // The type is tested first because get_ref throws on a value that is not a string. A number or
    // an object therefore counts as an invalid action and does not end the script's check.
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
        // The action goes into the details as the JSON value it is, since it need not be a text:
        // an action of 3 is reported as the number 3.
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
        // Only event scripts get this test; an ending script's "ending_type" is not examined in
        // this step.
        if (type && *type == "ending_title")
            if (const std::string* endingType = requiredTextAt(scene, "ending_type");
                endingType && !isName<EndingType>(*endingType))
                errors.append(error("INVALID_ENDING_TYPE",
                                    Json{{"type", *endingType}, {"scene", indexText(i)}},
                                    sceneField(i, "ending_type"), scriptFile));

        // Choices come last, so leaving the iteration here skips no other test.
        const Json* choices = json::find(scene, "choices");
        if (!choices || !choices->is_array())
            continue;
        // A choice without a relationship is fine. An unknown one in choice 0 of scene 3 is
        // reported with both indexes, which tells it apart from the scene's own relationship under
        // the same code.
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

// Shared by event and ending scripts, so a change here affects both.
const std::string* ModValidator::validateTypeAndRelationship(const Json& scene, std::size_t index,
                                                             const QString& scriptFile,
                                                             QList<ValidationError>& errors)
{
    const std::string* type = requiredTextAt(scene, "type");
    if (type && !isSceneTypeName(*type))
        errors.append(error("INVALID_SCENE_TYPE",
                            Json{{"type", *type}, {"scene", indexText(index)}},
                            sceneField(index, "type"), scriptFile));
    // The relationship is optional, so its absence gives no finding.
    if (const std::string* relationship = textAt(scene, "relationship");
        relationship && !isName<Relationship>(*relationship))
        errors.append(error("INVALID_RELATIONSHIP",
                            Json{{"relationship", *relationship}, {"scene", indexText(index)}},
                            sceneField(index, "relationship"), scriptFile));
    // Returned even when the name was just reported as invalid; the caller compares the text
    // itself. The pointer is good only while the script lives.
    return type;
}

void ModValidator::validateEndingScriptEnums(const Json& script, const QString& scriptFile,
                                             QList<ValidationError>& errors) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    // The returned type is not needed, as no further test of an ending scene depends on it.
    for (std::size_t i = 0; i < scenes->size(); ++i)
        validateTypeAndRelationship(objectAt(*scenes, i), i, scriptFile, errors);
}

} // namespace velmoria
