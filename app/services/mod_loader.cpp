#include "mod_loader.h"

#include "models/errors.h"
#include "services/mod_path.h"

#include <QDir>
#include <QFile>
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

// The length of the valid UTF-8 sequence that begins at the index; 0 when none does.
qsizetype utf8SequenceAt(const QByteArray& bytes, qsizetype index)
{
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(index);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (index + length > bytes.size())
        return 0;
    char32_t point = lead & (0x7F >> length);
    for (qsizetype i = index + 1; i < index + length; ++i) {
        if ((byteAt(i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byteAt(i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < smallest || point > 0x10FFFF || surrogate ? 0 : length;
}

// The name with every byte that is not part of valid UTF-8 written as \xNN: readable, and as
// distinct as the names on disk, where decoding would give two of them one name.
QString escapedName(const QByteArray& name)
{
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        if (const qsizetype length = utf8SequenceAt(name, i)) {
            text += QString::fromUtf8(name.sliced(i, length));
            i += length;
        } else {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(name[i]), 2, 16,
                                                QLatin1Char('0'));
            ++i;
        }
    }
    return text;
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
        if (folder.undecodableName) {
            const QString name = escapedName(*folder.undecodableName);
            const VelmoriaException unnamed(
                QStringLiteral("The folder name %1 is not valid UTF-8, so its files cannot be "
                               "read; rename the folder")
                    .arg(name));
            mod = errorRecord(folder.path, name, name, std::make_exception_ptr(unnamed),
                              folder.isSystemRoot);
        } else {
            try {
                mod = co_await loadByKind(folder.path);
            } catch (...) {
                failure = std::current_exception();
            }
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
            folders.append({entry.path, root != ModRoot::user, std::nullopt});
        }
        // A folder that no path of ours can name is still listed, as a broken MOD.
        for (const UndecodableEntry& entry : co_await files_.listUndecodableEntries(rootPath))
            if (entry.isDirectory)
                folders.append({FileService::joinPath(rootPath, QFile::decodeName(entry.name)),
                                root != ModRoot::user, entry.name});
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
    const ConfinedFolder folder = confinedFolder(modPath);
    const std::optional<QString> manifestPath =
        fileToOpenInside(folder, QStringLiteral("mod.json"));
    if (!manifestPath)
        throw VelmoriaException(QStringLiteral("mod.json not found in ") + modPath);
    const Json manifest = co_await files_.readJsonFile(*manifestPath);

    const std::optional<Character> character = co_await loadCharacter(folder, manifest);
    const ModMetadata metadata = ModMetadata::fromJson(manifest, character);
    const ValidationResult result = co_await validate(folder, metadata);

    const CharacterMod mod{metadata, modPath, result.isValid, result.isValid, isSystemMod, result};
    co_await preloadScripts(mod, folder, character);
    co_return mod;
}

QCoro::Task<std::optional<Character>> ModLoader::loadCharacter(ConfinedFolder folder,
                                                               Json manifest) const
{
    const std::optional<QString> characterFile = json::optionalString(manifest, "character_file");
    if (!characterFile || *characterFile == u"null")
        co_return std::nullopt;
    // A named file that is missing, or that lies outside the folder, means no character.
    const std::optional<QString> characterPath = fileToOpenInside(folder, *characterFile);
    if (!characterPath)
        co_return std::nullopt;
    const Character character = Character::fromJson(co_await files_.readJsonFile(*characterPath));

    const std::optional<QString> eventsFile =
        json::optionalString(manifest, "events_metadata_file");
    if (!eventsFile)
        co_return character;
    const std::optional<QString> eventsPath = fileToOpenInside(folder, *eventsFile);
    if (!eventsPath)
        co_return character;
    const Json events = co_await files_.readJsonFile(*eventsPath);
    co_return EventsMetadata::fromJson(events).mergeInto(character);
}

QCoro::Task<ValidationResult> ModLoader::validate(ConfinedFolder folder, ModMetadata metadata) const
{
    std::exception_ptr failure;
    try {
        co_return co_await validator_.validate(folder, metadata);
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
        std::optional<Json> manifest;
        if (const std::optional<QString> manifestPath =
                fileToOpenInside(confinedFolder(modPath), QStringLiteral("mod.json")))
            manifest = files_.readJsonFileSync(*manifestPath);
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
        co_return errorRecord(modPath, modId, modName, failure, isSystemRoot);
    } catch (...) {
        co_return std::nullopt;
    }
}

CharacterMod ModLoader::errorRecord(const QString& modPath, const QString& modId,
                                    const QString& modName, std::exception_ptr failure,
                                    bool isSystemRoot) const
{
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
    return CharacterMod{metadata, modPath, false, false, isSystemRoot, result};
}

QCoro::Task<> ModLoader::preloadAllEventScripts(CharacterMod mod,
                                                std::optional<Character> character)
{
    co_await preloadScripts(mod, confinedFolder(mod.modPath), character);
}

QCoro::Task<> ModLoader::preloadScripts(CharacterMod mod, ConfinedFolder folder,
                                        std::optional<Character> character)
{
    try {
        QList<EventDefinition> events;
        if (character && !character->events.isEmpty())
            events = character->events;
        else if (mod.metadata.isPlayerMod)
            events = co_await readPlayerEvents(folder);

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
            loads.push_back(preloadScript(mod, folder, script));
        for (QCoro::Task<>& load : loads)
            co_await load;
    } catch (...) {
        // A preload only saves later reads; nothing it meets may fail the MOD.
    }
}

QCoro::Task<QList<EventDefinition>> ModLoader::readPlayerEvents(ConfinedFolder folder) const
{
    QList<EventDefinition> events;
    try {
        const std::optional<QString> path = fileToOpenInside(folder, QStringLiteral("events.json"));
        if (!path)
            co_return events;
        const Json object = co_await files_.readJsonFile(*path);
        if (const Json* list = json::optionalArray(object, "events"))
            for (std::size_t i = 0; i < list->size(); ++i)
                events.append(EventDefinition::fromJson(
                    json::toObject((*list)[i], json::elementKey("events", i))));
    } catch (const std::exception&) {
        events.clear();
    }
    co_return events;
}

QCoro::Task<> ModLoader::preloadScript(CharacterMod mod, ConfinedFolder folder, QString scriptPath)
{
    try {
        QStringList missing;
        for (const QString& language : preloadLanguages)
            if (!cache_.contains(getCacheKey(mod.modPath, scriptPath, language)))
                missing.append(language);
        if (missing.isEmpty())
            co_return;
        const std::optional<QString> path = fileToOpenInside(folder, scriptPath);
        if (!path)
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

    const std::optional<QString> path = fileToOpenInside(confinedFolder(mod.modPath), scriptPath);
    if (!path)
        throw VelmoriaException(
            QStringLiteral("Failed to read JSON file: %1, Error: no such file inside the MOD "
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
