// The steps of the MOD check that match what the event scripts name: the event ids, the portrait
// texts, the asset references and the scene ids.
#include "mod_validator.h"

#include "models/enums.h"
#include "models/errors.h"
#include "services/script_fields.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace velmoria {

using namespace script_fields;

// ---- Step 8: id match ----

QCoro::Task<> ModValidator::validateEventIdConsistency(ModFolder& folder,
                                                       const ModMetadata& metadata,
                                                       QList<ValidationError>& errors) const
{
    // Without a character there are no definitions, so there is no id to compare.
    if (!metadata.character)
        co_return;
    // Compares one script's own id with the id of the definition that names it. A definition
    // "intro" whose script says "intro2" gives expected "intro" and actual "intro2". The match is
    // exact, so a difference in case alone is a mismatch.
    const auto check = [&errors](const Json& script, const QString& expected, const char* code,
                                 const QString& field, const QString& scriptFile) {
        // Ending scripts carry their id under "event_id" too, so one key serves both kinds.
        const std::string* actual = requiredTextAt(script, "event_id");
        // A null id adds nothing here; for event scripts step 6 reports the absent key.
        if (actual && qText(*actual) != expected)
            errors.append(
                error(code, Json{{"expected", expected}, {"actual", *actual}}, field, scriptFile));
    };
    const ScriptCheck checkVisit = [&](const ScriptVisit& visit) {
        // The field is built from the definition's id, not the script's, so it leads to the entry
        // in the metadata while the file names the script.
        if (visit.isEnding)
            check(visit.script, visit.definitionId, "ENDING_ID_MISMATCH",
                  QStringLiteral("endings.") + visit.definitionId, visit.scriptFile);
        else
            check(visit.script, visit.definitionId, "EVENT_ID_MISMATCH",
                  QStringLiteral("events.") + visit.definitionId, visit.scriptFile);
    };
    // The lambdas hold references to this frame and to the caller's list. Awaiting the walk here
    // keeps them valid until the last script is visited.
    co_await forEachScript(folder, metadata, true, checkVisit);
}

// ---- Step 9: portrait texts ----

QCoro::Task<> ModValidator::validatePortraitPaths(ModFolder& folder, const ModMetadata& metadata,
                                                  QList<ValidationWarning>& warnings) const
{
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        validatePortraitPathsInScript(visit.script, visit.scriptFile, warnings);
    };
    // Only event scripts are looked at; portraits in ending scripts get no warning from this step.
    co_await forEachScript(folder, metadata, false, check);
}

// Tests only the form of the text, not whether the character has such a portrait.
void ModValidator::validatePortraitPathsInScript(const Json& script, const QString& scriptFile,
                                                 QList<ValidationWarning>& warnings) const
{
    const Json* scenes = scenesOf(script);
    if (!scenes)
        return;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        // "clothing.emotion" or a bare emotion; an object of texts by season is not looked at.
        const std::string* portrait = textAt(objectAt(*scenes, i), "portrait");
        // "casual.smile" has one dot and "smile" has none, so both pass; "casual.smile.big" has
        // two and is warned about.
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
    // Must come before the dereference below, which needs a character.
    if (!metadata.character)
        co_return;
    const Character& character = *metadata.character;
    const ScriptCheck check = [&](const ScriptVisit& visit) {
        validateAssetReferencesInScript(folder, character, visit.script, visit.scriptFile, errors,
                                        warnings);
    };
    co_await forEachScript(folder, metadata, false, check);
}

// Makes three independent tests per scene: location, background, then CG. An unknown location is
// an error, while an unknown background is only a warning.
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
    // Both arms are const sets of the same type, so the reference binds to one of them without
    // copying it. With the empty set, every location a scene names is reported.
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

        // The CG test stays last in the loop because it leaves with continue; a test placed after
        // it would be skipped for scenes without a CG.
        const std::string* cg = textAt(scene, "cg");
        if (!cg)
            continue;
        // A character without a gallery has no entries, so each CG its scripts name is reported as
        // undefined.
        const CgMetadata* entry =
            character.cgGallery ? character.cgGallery->find(qText(*cg)) : nullptr;
        // A CG that is not defined is a warning; one that is defined but whose file is missing is
        // an error. The continue also protects the use of entry below.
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
        // The lookup is remembered by path, so a CG shown in five scenes is looked for once, yet a
        // missing file is still reported for each of the five.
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
    // Endings are included, since their scenes jump to one another by the same keys.
    co_await forEachScript(folder, metadata, true, check);
}

// Works in two passes: the first collects the ids and reports duplicates, the second tests each
// jump against the full set. Jumps are matched within this one script, so an id from another
// script counts as missing.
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
        // insert gives false for an id already in the set, so the later scene is the one reported.
        // Ids "a", "b", "a" give one error, at scene 2; a further "a" would give another.
        if (id && !sceneIds.insert(*id).second)
            errors.append(error("DUPLICATE_SCENE_ID", Json{{"id", *id}, {"scene", indexText(i)}},
                                sceneField(i, "scene_id"), scriptFile));
    }

    // Details "id", "scene", then the index of the option or list element when there is one.
    const auto missing = [&](const std::string& id, std::size_t scene, const char* elementKey,
                             std::size_t element, QString field) {
        // With a null elementKey the element argument is ignored and only "id" and "scene" are
        // written.
        Json details{{"id", id}, {"scene", indexText(scene)}};
        if (elementKey)
            details[elementKey] = indexText(element);
        errors.append(
            error("MISSING_SCENE_REFERENCE", std::move(details), std::move(field), scriptFile));
    };
    // Dereferences its argument, so callers test the pointer for null first.
    const auto isKnown = [&sceneIds](const std::string* id) { return sceneIds.contains(*id); };
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& scene = objectAt(*scenes, i);
        if (const std::string* next = textAt(scene, "next_scene"); next && !isKnown(next))
            missing(*next, i, nullptr, 0, sceneField(i, "next_scene"));

        // Both lists hold objects with a "next_scene", so one loop serves them. The second text
        // names the index in the details: an unknown target in choice 1 of scene 2 gives scene 2,
        // choice 1.
        const struct {
            const char* key;
            const char* detail;
        } optionLists[] = {{"choices", "choice"}, {"branches", "branch"}};
        for (const auto& [key, detail] : optionLists) {
            // An absent list, or one that is not an array, is passed over without a finding.
            const Json* options = json::find(scene, key);
            if (!options || !options->is_array())
                continue;
            for (std::size_t j = 0; j < options->size(); ++j)
                if (const std::string* next = textAt(objectAt(*options, j), "next_scene");
                    next && !isKnown(next))
                    missing(*next, i, detail, j, elementField(i, key, j, "next_scene"));
        }

        // Tested whether or not the scene has branches.
        if (const std::string* next = textAt(scene, "default_next_scene"); next && !isKnown(next))
            missing(*next, i, nullptr, 0, sceneField(i, "default_next_scene"));

        // The elements here are bare ids rather than objects, so they are read directly. This is
        // the last test of a scene, which is why the continue below skips nothing else.
        const Json* nextScenes = json::find(scene, "next_scenes");
        if (!nextScenes || !nextScenes->is_array())
            continue;
        for (std::size_t j = 0; j < nextScenes->size(); ++j) {
            const Json& next = (*nextScenes)[j];
            // The throw ends this script's check, later scenes included, and forEachScript catches
            // it. For ["x", 5] with "x" unknown, "x" is reported first and that finding stays.
            if (!next.is_string())
                throw FormatException(QStringLiteral("next_scenes[%1] is not a text").arg(j));
            // The null key marks the list element itself as the place at fault, not a member of
            // it.
            if (!isKnown(&next.get_ref<const std::string&>()))
                missing(next.get_ref<const std::string&>(), i, "index", j,
                        elementField(i, "next_scenes", j, nullptr));
        }
    }
}

} // namespace velmoria
