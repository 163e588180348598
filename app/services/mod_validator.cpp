// The frame of the MOD check and its first five steps: locations and audio actions, metadata,
// assets and total size. The steps that look inside event scripts are in
// mod_validator_scripts.cpp.
#include "mod_validator.h"

#include "models/errors.h"
#include "models/semantic_version.h"

#include <exception>
#include <limits>

namespace velmoria {

namespace {

// 1,048,576 bytes. The 64-bit type keeps products with it from being computed in int.
constexpr qint64 bytesPerMb = 1024 * 1024;

// One finding for a step that broke down, in the list that the step's severity names.
template<typename Finding>
Finding stepFailure(const char* code, const QString& error)
{
    // The same braces must fit both finding types, so their members have to stay in the same
    // order. The exception's text travels in the details; no field or file is named.
    return Finding{QString::fromLatin1(code), QString(), Json{{"error", error}}, std::nullopt,
                   std::nullopt};
}

// An exception from the step surfaces at the co_await and becomes one finding, so the steps after
// it still run. Findings that the step added before it broke down stay in their lists.
template<typename Finding>
QCoro::Task<> runStep(QCoro::Task<> step, const char* failureCode, QList<Finding>& findings)
{
    std::exception_ptr failure;
    try {
        co_await std::move(step);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        findings.append(stepFailure<Finding>(failureCode, errorText(failure)));
}

// The counterpart of runStep for a step that is a plain callable and awaits nothing.
template<typename Finding, typename Step>
void runSyncStep(Step step, const char* failureCode, QList<Finding>& findings)
{
    try {
        step();
    } catch (...) {
        findings.append(stepFailure<Finding>(failureCode, errorText(std::current_exception())));
    }
}

// The limit in bytes; a limit too large to count in bytes is no limit.
qint64 sizeLimitBytes(std::int64_t maxModSizeMb)
{
    // The largest limit that still fits is 8796093022207 MB; one more would overflow the
    // multiplication below.
    if (maxModSizeMb > std::numeric_limits<qint64>::max() / bytesPerMb)
        return std::numeric_limits<qint64>::max();
    // The same guard for negative limits, below -8796093022208 MB.
    if (maxModSizeMb < std::numeric_limits<qint64>::min() / bytesPerMb)
        return std::numeric_limits<qint64>::min();
    // A limit of 0 gives 0 bytes, which any content exceeds; a negative limit is exceeded even by
    // an empty folder.
    return maxModSizeMb * bytesPerMb;
}

} // namespace

ModValidator::ModValidator(FileService files, GameConfig gameConfig, const QStringList& locationIds)
    : files_(files), gameConfig_(std::move(gameConfig))
{
    TextSet ids;
    for (const QString& id : locationIds)
        ids.insert(id.toStdString());
    // Shared and constant, so a check can take over the pointer in loadSystemConfigs without
    // copying the set.
    locationIds_ = std::make_shared<const TextSet>(std::move(ids));
}

// Resolves the folder's real location once, then hands over to the overload that takes a resolved
// folder.
QCoro::Task<ValidationResult> ModValidator::validate(QString modPath, ModMetadata metadata) const
{
    co_return co_await validate(confinedFolder(modPath), std::move(metadata));
}

QCoro::Task<ValidationResult> ModValidator::validate(ConfinedFolder modFolder,
                                                     ModMetadata metadata) const
{
    // The script texts that come with the outcome are dropped here; a caller that wants to reuse
    // them calls check instead.
    Outcome outcome = co_await check(std::move(modFolder), std::move(metadata));
    co_return std::move(outcome.result);
}

// Runs the steps in a fixed order over one ModFolder, which remembers files, scripts and the walk
// between them. The steps hold references to the locals of this coroutine, so each one is awaited
// before the next starts.
QCoro::Task<ModValidator::Outcome> ModValidator::check(ConfinedFolder modFolder,
                                                       ModMetadata metadata) const
{
    ValidationResult result;
    QList<ValidationError>& errors = result.errors;
    QList<ValidationWarning>& warnings = result.warnings;
    // Only the root is known at the start; the other members are filled by the steps as they need
    // them.
    ModFolder folder{std::move(modFolder), {}, {}, {}, {}, {}};

    // Comes first because it fills in the locations and audio actions that later steps compare
    // against.
    co_await runStep(loadSystemConfigs(folder), "SYSTEM_CONFIG_LOAD_FAILED", warnings);
    runSyncStep([&] { validateMetadata(metadata, errors, warnings); }, "METADATA_VALIDATION_FAILED",
                errors);
    // The required files: nothing beyond what the asset and script steps test is required, so
    // this step finds nothing and its failure code REQUIRED_FILES_CHECK_FAILED never arises.
    co_await runStep(validateAssets(folder, metadata, errors), "ASSETS_CHECK_FAILED", errors);
    // The two lists differ on purpose of severity: a MOD that is too large gets an error, while a
    // size check that broke down leaves only a warning and does not make the MOD invalid.
    co_await runStep(validateFileSizes(folder, errors), "FILE_SIZE_CHECK_FAILED", warnings);
    co_await runStep(validateEventScripts(folder, metadata, errors, warnings),
                     "EVENT_SCRIPTS_CHECK_FAILED", errors);
    co_await runStep(validateEnumValues(folder, metadata, errors), "ENUM_VALUES_CHECK_FAILED",
                     warnings);
    co_await runStep(validateEventIdConsistency(folder, metadata, errors), "EVENT_ID_CHECK_FAILED",
                     warnings);
    co_await runStep(validatePortraitPaths(folder, metadata, warnings),
                     "PORTRAIT_PATHS_CHECK_FAILED", warnings);
    co_await runStep(validateAssetReferences(folder, metadata, errors, warnings),
                     "ASSET_REFERENCES_CHECK_FAILED", warnings);
    co_await runStep(validateSceneIds(folder, metadata, errors), "SCENE_IDS_CHECK_FAILED",
                     warnings);

    // Warnings do not count. This has to follow the last step, since any of them may still add an
    // error.
    result.isValid = errors.isEmpty();
    DecodedScripts scripts;
    // Scripts without a file to open are left out. One that was found but failed to read goes in
    // with empty text, which ModLoader::readScripts takes as a sign not to read it again.
    for (auto read = folder.scripts.cbegin(); read != folder.scripts.cend(); ++read)
        if (read.value())
            scripts.insert(read.key(), read.value()->text);
    // The references errors and warnings point into result, so neither may be used after this
    // move.
    co_return Outcome{std::move(result), std::move(scripts)};
}

ValidationError ModValidator::error(const char* code, std::optional<Json> details,
                                    std::optional<QString> field, std::optional<QString> file)
{
    return {QString::fromLatin1(code), QString(), std::move(details), std::move(field),
            std::move(file)};
}

ValidationWarning ModValidator::warning(const char* code, std::optional<Json> details,
                                        std::optional<QString> field, std::optional<QString> file)
{
    return {QString::fromLatin1(code), QString(), std::move(details), std::move(field),
            std::move(file)};
}

// Answers from memory for a path already asked about, so several steps can test the same file at
// little cost. None covers both a missing file and one that must not be opened.
std::optional<QString> ModValidator::modFile(ModFolder& folder, const QString& relativePath) const
{
    // Tests for the entry and not for its value: a remembered "none" is an answer too.
    if (const auto known = folder.files.constFind(relativePath); known != folder.files.cend())
        return *known;
    const ModFolderWalk& walk = walkedFolder(folder);
    // Without a usable walk, each path is put to the file system on its own, so a failed listing
    // does not make every file look missing.
    const std::optional<QString> found =
        walk.failure ? fileToOpenInside(folder.root, relativePath)
                     : fileToOpenInside(folder.root, walk.found, relativePath);
    folder.files.insert(relativePath, found);
    return found;
}

// Walks the folder on the first call only. The reference points into the ModFolder and is good for
// as long as that object keeps its walk.
const ModFolderWalk& ModValidator::walkedFolder(ModFolder& folder) const
{
    if (!folder.walk) {
        // Set before the listing starts, so a failed walk is remembered as well and not repeated
        // for each file.
        ModFolderWalk& walk = folder.walk.emplace();
        try {
            const QList<TreeEntry> entries = files_.listTreeSync(folder.root.path);
            // The namespace is needed: inside the class the plain name means this method.
            walk.found = velmoria::walkedFolder(entries);
            // Sums the size of each entry, also of those with undecodable names that the set of
            // regular files leaves out.
            for (const TreeEntry& entry : entries)
                walk.totalSize += entry.size;
        } catch (...) {
            // Throws away a partial result and keeps the exception, which modFile takes as a cue
            // to go to the file system and validateFileSizes throws again.
            walk = ModFolderWalk{{}, 0, std::current_exception()};
        }
    }
    return *folder.walk;
}

// Three results are possible: none when there is no file to open, a read with its script, or a
// read with only a failure text. Both references are used after the await, so the caller must keep
// their targets alive until the task is done.
QCoro::Task<std::optional<ModValidator::ScriptRead>>
ModValidator::readScript(ModFolder& folder, const QString& scriptFile) const
{
    if (const auto known = folder.scripts.constFind(scriptFile); known != folder.scripts.cend())
        co_return *known;
    std::optional<ScriptRead> read;
    if (const std::optional<QString> path = modFile(folder, scriptFile)) {
        read.emplace();
        try {
            JsonFileText file = co_await files_.readJsonFileText(*path);
            // Held by shared pointer, so the steps can pass the read around without copying the
            // whole JSON tree.
            read->script = std::make_shared<const Json>(std::move(file.object));
            read->text = std::move(file.text);
        } catch (const std::exception& failure) {
            read->failure = errorText(failure);
        }
    }
    // Failures and missing files are stored too, so a bad script is read once however many steps
    // ask for it.
    folder.scripts.insert(scriptFile, read);
    co_return read;
}

QCoro::Task<std::shared_ptr<const Json>>
ModValidator::decodedScript(ModFolder& folder, const QString& scriptFile) const
{
    // An unreadable script is reported once, by the event-script step.
    const std::optional<ScriptRead> read = co_await readScript(folder, scriptFile);
    // Null stands for a missing script and an unreadable one alike; a step that must tell them
    // apart uses readScript.
    co_return read ? read->script : nullptr;
}

// Flattens season, clothing and emotion into one list. Duplicates stay: two seasons with one
// clothing and three emotions give six paths, even if all name the same image.
QStringList ModValidator::extractAllPortraitPaths(const PortraitVariations& portraits)
{
    QStringList paths;
    for (const auto& [season, clothing] : portraits.variations)
        for (const auto& [clothingName, emotions] : clothing)
            for (const auto& [emotion, path] : emotions)
                paths.append(path);
    return paths;
}

// ---- Step 1: locations and audio actions ----

QCoro::Task<> ModValidator::loadSystemConfigs(ModFolder& folder) const
{
    // Without known locations the asset-reference step questions every location.
    folder.locationIds = locationIds_;
    folder.audioActions = TextSet{"play", "stop", "pause", "resume"};
    // Nothing is awaited here; the co_return makes the function a coroutine, so that it fits
    // runStep.
    co_return;
}

// ---- Step 2: metadata ----

void ModValidator::validateMetadata(const ModMetadata& metadata, QList<ValidationError>& errors,
                                    QList<ValidationWarning>& warnings) const
{
    if (metadata.modId.isEmpty())
        errors.append(error("INVALID_MOD_ID", {}, QStringLiteral("mod_id")));
    if (metadata.modName.isEmpty())
        errors.append(error("INVALID_MOD_NAME", {}, QStringLiteral("mod_name")));
    if (metadata.author.isEmpty())
        errors.append(error("INVALID_AUTHOR", {}, QStringLiteral("author")));
    if (!VersionUtils::isValidVersion(metadata.minGameVersion))
        errors.append(error("INVALID_MIN_VERSION", Json{{"version", metadata.minGameVersion}},
                            QStringLiteral("min_game_version")));
    // An empty maximum gets this one finding; the else keeps it from being reported as malformed
    // too.
    if (metadata.maxGameVersion.isEmpty())
        errors.append(error("MISSING_MAX_VERSION", {}, QStringLiteral("max_game_version")));
    else if (!VersionUtils::isValidVersion(metadata.maxGameVersion))
        errors.append(error("INVALID_MAX_VERSION", Json{{"version", metadata.maxGameVersion}},
                            QStringLiteral("max_game_version")));

    // A comparison with a version that does not parse is dropped: the format findings above
    // already tell of it.
    const QString& current = gameConfig_.gameVersion;
    try {
        // With the game at 1.2.0 and a minimum of 1.3.0 the comparison is negative and the MOD
        // gets an error.
        if (VersionUtils::compare(current, metadata.minGameVersion) < 0)
            errors.append(
                error("VERSION_TOO_LOW",
                      Json{{"currentVersion", current}, {"minVersion", metadata.minGameVersion}},
                      QStringLiteral("min_game_version")));
    } catch (const std::exception&) {
    }
    // "Supported versions: 1.0.0 - 0.9.0" fits no game at all. An absent maximum reads as the
    // lowest version and cannot be told from a written one: a MOD that names none keeps loading
    // (with the warning that its range was not tested), as it always has.
    if (metadata.maxGameVersion != ModMetadata::absentGameVersion() &&
        VersionUtils::isValidVersion(metadata.minGameVersion) &&
        VersionUtils::isValidVersion(metadata.maxGameVersion) &&
        VersionUtils::compare(metadata.minGameVersion, metadata.maxGameVersion) > 0)
        errors.append(error(
            "VERSION_RANGE_INVERTED",
            Json{{"minVersion", metadata.minGameVersion}, {"maxVersion", metadata.maxGameVersion}},
            QStringLiteral("min_game_version")));
    try {
        // Newer than the tested range is only a warning: a game at 2.0.0 still accepts a MOD whose
        // maximum is 1.5.0. An empty maximum was reported above and is not compared.
        if (!metadata.maxGameVersion.isEmpty() &&
            VersionUtils::compare(current, metadata.maxGameVersion) > 0)
            warnings.append(warning("VERSION_UNTESTED",
                                    Json{{"currentVersion", current},
                                         {"minVersion", metadata.minGameVersion},
                                         {"maxVersion", metadata.maxGameVersion}},
                                    QStringLiteral("max_game_version")));
    } catch (const std::exception&) {
    }

    // What follows concerns the character alone, so a MOD without one is finished here.
    if (!metadata.character)
        return;
    const Character& character = *metadata.character;
    if (character.id.isEmpty())
        errors.append(error("INVALID_CHARACTER_ID", {}, QStringLiteral("character.id")));
    for (const char* gender : {"male", "female"}) {
        const Json* stats = character.initialStats.find(QString::fromLatin1(gender));
        // Only stats that are present are questioned; a gender with no stats at all gives no
        // warning.
        if (stats && !stats->contains("affection"))
            warnings.append(
                warning("MISSING_AFFECTION_STAT", Json{{"gender", gender}},
                        QStringLiteral("character.initial_stats.") + QString::fromLatin1(gender)));
    }
    // Asks for the one combination of casual clothing, normal emotion and spring; whether its file
    // exists is tested by validateAssets.
    if (!character.portraits.getPortrait(QStringLiteral("casual"), QStringLiteral("normal"),
                                         Season::spring))
        errors.append(error("MISSING_NORMAL_PORTRAIT", {}, QStringLiteral("character.portraits")));
    if (character.endings.isEmpty())
        warnings.append(warning("NO_ENDINGS_DEFINED", {}, QStringLiteral("endings")));
}

// ---- Step 4: assets ----

QCoro::Task<> ModValidator::validateAssets(ModFolder& folder, const ModMetadata& metadata,
                                           QList<ValidationError>& errors) const
{
    if (!metadata.character)
        co_return;
    const Character& character = *metadata.character;
    // A path that leaves the folder or names no regular file is reported as missing too. A path
    // listed for two emotions gives two findings, though modFile looks it up once.
    for (const QString& path : extractAllPortraitPaths(character.portraits))
        if (!modFile(folder, path))
            errors.append(error("MISSING_PORTRAIT", Json{{"path", path}},
                                QStringLiteral("character.portraits"), path));
    // The field carries the event's id, so two events that share a missing script are reported
    // separately.
    for (const EventDefinition& event : character.events)
        if (!modFile(folder, event.scriptFile))
            errors.append(error("MISSING_EVENT_SCRIPT", Json{{"file", event.scriptFile}},
                                QStringLiteral("events.") + event.id, event.scriptFile));
    for (const EndingDefinition& ending : character.endings)
        if (!modFile(folder, ending.scriptFile))
            errors.append(error("MISSING_ENDING_SCRIPT", Json{{"file", ending.scriptFile}},
                                QStringLiteral("endings.") + ending.id, ending.scriptFile));
}

// ---- Step 5: total size ----

QCoro::Task<> ModValidator::validateFileSizes(ModFolder& folder,
                                              QList<ValidationError>& errors) const
{
    // A folder that does not exist has no size to judge, so the step ends without a finding.
    if (!co_await files_.directoryExists(folder.root.path))
        co_return;
    // Links are not followed: what they point to may lie outside the MOD, or loop.
    const ModFolderWalk& walk = walkedFolder(folder);
    // Without a complete walk there is no total to compare. The exception goes to runStep, which
    // records FILE_SIZE_CHECK_FAILED.
    if (walk.failure)
        std::rethrow_exception(walk.failure);
    const qint64 total = walk.totalSize;
    // A total equal to the limit passes: with 100 MB, 104857600 bytes are accepted and one byte
    // more is not. The size is reported in MB with two decimals, so 157286400 bytes read "150.00".
    if (total > sizeLimitBytes(gameConfig_.maxModSizeMb))
        errors.append(error("MOD_SIZE_EXCEEDED",
                            Json{{"size", QString::number(double(total) / 1024 / 1024, 'f', 2)},
                                 {"max_size", QString::number(gameConfig_.maxModSizeMb)}}));
}

} // namespace velmoria
