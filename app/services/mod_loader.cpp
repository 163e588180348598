#include "mod_loader.h"

#include "models/errors.h"
#include "services/mod_path.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <vector>

namespace velmoria {

namespace {

// The interface languages whose scripts a scan puts into the cache.
const QStringList preloadLanguages{QStringLiteral("ja"), QStringLiteral("en")};

// The kind of a MOD follows the text of its path, written with either kind of separator.
bool pathHasSegment(const QString& path, const QString& segment)
{
    QString backslashed = segment;
    backslashed.replace(u'/', u'\\');
    return path.contains(segment) || path.contains(backslashed);
}

bool isSystemModPath(const QString& path)
{
    return pathHasSegment(path, QStringLiteral("/data/mods/"));
}

bool isDlcModPath(const QString& path)
{
    return pathHasSegment(path, QStringLiteral("/dlc/mods/"));
}

QString languageCode(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

} // namespace

std::size_t qHash(const EventScriptCacheKey& key, std::size_t seed) noexcept
{
    return qHashMulti(seed, key.modPath, key.scriptPath, key.languageCode);
}

ModLoader::ModLoader(FileService files, ModValidator validator,
                     std::shared_ptr<const AppLocalizations> localizations)
    : files_(files), validator_(std::move(validator)), localizations_(std::move(localizations))
{
    Q_ASSERT(localizations_);
}

QCoro::Task<QList<CharacterMod>> ModLoader::scanAndLoadMods(ProgressCallback progress)
{
    clearEventScriptCache();

    const ModRoot roots[] = {ModRoot::system, ModRoot::dlc, ModRoot::user};
    QList<ModFolder> folders;
    for (const ModRoot root : roots)
        folders += co_await collectModFolders(root);

    QList<CharacterMod> mods;
    const int total = int(folders.size());
    int done = 0;
    for (const ModFolder& folder : folders) {
        std::optional<CharacterMod> mod;
        std::exception_ptr failure;
        try {
            mod = co_await loadByKind(folder.path);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            mod = co_await createErrorMod(folder.path, failure, folder.isSystemRoot);
        if (mod)
            mods.append(*mod);
        ++done;
        if (progress)
            progress(mod ? displayName(*mod) : localizations_->unknownMod(), done, total);
    }
    co_return mods;
}

QCoro::Task<QList<ModLoader::ModFolder>> ModLoader::collectModFolders(ModRoot root) const
{
    QList<ModFolder> folders;
    // A root that cannot be reached contributes nothing; the other roots still count.
    try {
        QString rootPath;
        switch (root) {
        case ModRoot::system:
            rootPath = co_await files_.getAssetModsPath();
            break;
        case ModRoot::dlc:
            rootPath = co_await files_.getDlcModsPath();
            break;
        case ModRoot::user:
            rootPath = co_await files_.getModsDirectory();
            break;
        }
        if (root != ModRoot::user && !co_await files_.directoryExists(rootPath))
            co_return folders;
        for (const DirectoryEntry& entry : co_await files_.listSubdirectories(rootPath)) {
            // A linked folder may lead anywhere on disk; only real folders of the root are MODs.
            if (entry.isSymLink)
                continue;
            folders.append({entry.path, root != ModRoot::user});
        }
    } catch (const std::exception&) {
        folders.clear();
    }
    co_return folders;
}

QCoro::Task<CharacterMod> ModLoader::loadByKind(QString modPath)
{
    if (isSystemModPath(modPath))
        co_return co_await loadSystemMod(modPath);
    if (isDlcModPath(modPath))
        co_return co_await loadDlcMod(modPath);
    co_return co_await loadMod(modPath);
}

QCoro::Task<CharacterMod> ModLoader::loadMod(QString modPath)
{
    co_return co_await loadModFolder(modPath, false);
}

QCoro::Task<CharacterMod> ModLoader::loadDlcMod(QString modPath)
{
    co_return co_await loadModFolder(modPath, true);
}

QCoro::Task<CharacterMod> ModLoader::loadSystemMod(QString modPath)
{
    co_return co_await loadModFolder(modPath, true);
}

QCoro::Task<CharacterMod> ModLoader::loadModFolder(QString modPath, bool isSystemMod)
{
    const QString manifestPath = FileService::joinPath(modPath, QStringLiteral("mod.json"));
    const bool hasManifest = co_await files_.fileExists(manifestPath);
    if (!hasManifest)
        throw VelmoriaException(QStringLiteral("mod.json not found in ") + modPath);
    const Json manifest = co_await files_.readJsonFile(manifestPath);

    const std::optional<Character> character = co_await loadCharacter(modPath, manifest);
    const ModMetadata metadata = ModMetadata::fromJson(manifest, character);
    const ValidationResult result = co_await validate(modPath, metadata);

    const CharacterMod mod{metadata, modPath, result.isValid, result.isValid, isSystemMod, result};
    co_await preloadAllEventScripts(mod, character);
    co_return mod;
}

QCoro::Task<std::optional<Character>> ModLoader::loadCharacter(QString modPath, Json manifest) const
{
    const std::optional<QString> characterFile = json::optionalString(manifest, "character_file");
    if (!characterFile || *characterFile == u"null")
        co_return std::nullopt;
    // A named file that is missing, or that lies outside the folder, means no character.
    const std::optional<QString> characterPath = pathInsideFolder(modPath, *characterFile);
    if (!characterPath)
        co_return std::nullopt;
    const bool characterExists = co_await files_.fileExists(*characterPath);
    if (!characterExists)
        co_return std::nullopt;
    const Character character = Character::fromJson(co_await files_.readJsonFile(*characterPath));

    const std::optional<QString> eventsFile =
        json::optionalString(manifest, "events_metadata_file");
    if (!eventsFile)
        co_return character;
    const std::optional<QString> eventsPath = pathInsideFolder(modPath, *eventsFile);
    if (!eventsPath)
        co_return character;
    const bool eventsExist = co_await files_.fileExists(*eventsPath);
    if (!eventsExist)
        co_return character;
    const Json events = co_await files_.readJsonFile(*eventsPath);
    co_return EventsMetadata::fromJson(events).mergeInto(character);
}

QCoro::Task<ValidationResult> ModLoader::validate(QString modPath, ModMetadata metadata) const
{
    std::exception_ptr failure;
    try {
        co_return co_await validator_.validate(modPath, metadata);
    } catch (...) {
        failure = std::current_exception();
    }
    Json details = Json::object();
    details["error"] = errorText(failure);
    ValidationResult result;
    result.isValid = false;
    result.errors.append(
        {QStringLiteral("VALIDATION_EXCEPTION"), QString(), details, std::nullopt, std::nullopt});
    co_return result;
}

QCoro::Task<std::optional<CharacterMod>>
ModLoader::createErrorMod(QString modPath, std::exception_ptr failure, bool isSystemRoot) const
{
    try {
        QString modId = QFileInfo(QDir::cleanPath(modPath)).fileName();
        QString modName = modId;
        const std::optional<Json> manifest =
            files_.readJsonFileSync(FileService::joinPath(modPath, QStringLiteral("mod.json")));
        if (manifest) {
            const Json* id = json::find(*manifest, "mod_id");
            // An id of the wrong kind leaves the name alone too.
            if (!id || id->is_string()) {
                if (id)
                    modId = json::toString(*id, "mod_id");
                if (const Json* name = json::find(*manifest, "mod_name"); name && name->is_string())
                    modName = json::toString(*name, "mod_name");
            }
        }

        const ModDateTime now{
            std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()), false};
        ModMetadata metadata;
        metadata.modVersion = QStringLiteral("0.0.0");
        metadata.modId = modId;
        metadata.modName = modName;
        metadata.author = localizations_->unknownAuthor();
        metadata.isOfficial = isSystemRoot;
        metadata.isDlc = isDlcModPath(modPath);
        metadata.createdDate = now;
        metadata.updatedDate = now;
        metadata.minGameVersion = QStringLiteral("0.0.0");
        metadata.maxGameVersion = QStringLiteral("99.99.99");
        metadata.description = localizations_->modLoadErrorDescription();
        metadata.previewImage = QString();
        metadata.isPlayerMod = false;

        ValidationResult result;
        result.isValid = false;
        result.errors.append({QStringLiteral("MOD_LOAD_FAILED"),
                              localizations_->modLoadFailed(errorText(failure)), std::nullopt,
                              std::nullopt, std::nullopt});
        co_return CharacterMod{metadata, modPath, false, false, isSystemRoot, result};
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> ModLoader::preloadAllEventScripts(CharacterMod mod,
                                                std::optional<Character> character)
{
    try {
        QList<EventDefinition> events;
        if (character && !character->events.isEmpty())
            events = character->events;
        else if (mod.metadata.isPlayerMod)
            events = co_await readPlayerEvents(mod.modPath);

        QStringList scripts;
        QSet<QString> seen;
        for (const EventDefinition& event : events)
            if (!seen.contains(event.scriptFile)) {
                seen.insert(event.scriptFile);
                scripts.append(event.scriptFile);
            }

        // The tasks start at once; awaiting them in turn lets their reads overlap.
        std::vector<QCoro::Task<>> loads;
        loads.reserve(std::size_t(scripts.size()));
        for (const QString& script : scripts)
            loads.push_back(preloadScript(mod, script));
        for (QCoro::Task<>& load : loads)
            co_await load;
    } catch (...) {
        // A preload only saves later reads; nothing it meets may fail the MOD.
    }
}

QCoro::Task<QList<EventDefinition>> ModLoader::readPlayerEvents(QString modPath) const
{
    QList<EventDefinition> events;
    try {
        const QString path = FileService::joinPath(modPath, QStringLiteral("events.json"));
        const bool exists = co_await files_.fileExists(path);
        if (!exists)
            co_return events;
        const Json object = co_await files_.readJsonFile(path);
        if (const Json* list = json::optionalArray(object, "events"))
            for (std::size_t i = 0; i < list->size(); ++i)
                events.append(EventDefinition::fromJson(
                    json::toObject((*list)[i], json::elementKey("events", i))));
    } catch (const std::exception&) {
        events.clear();
    }
    co_return events;
}

QCoro::Task<> ModLoader::preloadScript(CharacterMod mod, QString scriptPath)
{
    try {
        QStringList missing;
        for (const QString& language : preloadLanguages)
            if (!cache_.contains(getCacheKey(mod.modPath, scriptPath, language)))
                missing.append(language);
        const std::optional<QString> path = resolveAssetPath(mod, scriptPath);
        if (missing.isEmpty() || !path)
            co_return;
        // One read serves both languages: only the parse depends on the language.
        const Json object = co_await files_.readJsonFile(*path);
        for (const QString& language : missing) {
            try {
                cache_.insert(getCacheKey(mod.modPath, scriptPath, language),
                              EventScript::fromJson(object, QLocale(language)));
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
}

QCoro::Task<EventScript> ModLoader::loadEventScript(CharacterMod mod, QString scriptPath,
                                                    QLocale locale)
{
    const EventScriptCacheKey key = getCacheKey(mod.modPath, scriptPath, languageCode(locale));
    if (const auto cached = cache_.constFind(key); cached != cache_.cend())
        co_return *cached;

    const std::optional<QString> path = resolveAssetPath(mod, scriptPath);
    if (!path)
        throw VelmoriaException(
            QStringLiteral("Failed to read JSON file: %1, Error: the path leads outside the MOD "
                           "folder")
                .arg(scriptPath));
    const EventScript script = EventScript::fromJson(co_await files_.readJsonFile(*path), locale);
    cache_.insert(key, script);
    co_return script;
}

EventScriptCacheKey ModLoader::getCacheKey(const QString& modPath, const QString& scriptPath,
                                           const QString& languageCode)
{
    return {modPath, scriptPath, languageCode};
}

void ModLoader::clearEventScriptCache()
{
    cache_.clear();
}

std::optional<QString> ModLoader::resolveAssetPath(const CharacterMod& mod,
                                                   const QString& relativePath)
{
    return pathInsideFolder(mod.modPath, relativePath);
}

QString ModLoader::displayName(const CharacterMod& mod) const
{
    return localizations_->modName(mod.metadata);
}

} // namespace velmoria
