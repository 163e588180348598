/*
 * Lists the MOD folders of the three roots, reads them in parallel and returns their records in
 * listing order. scanAndLoadMods collects the folders, hands each to a pool thread running
 * readListedFolder, then takes the results one by one on its own thread, where the script cache is
 * filled. Reading a folder goes through readModFolder, which loads manifest and character,
 * validates them and gathers the script texts. What it throws becomes a disabled record during a
 * scan but reaches the caller of loadMod, loadDlcMod and loadSystemMod. The functions run on pool
 * threads are const and return their results instead of storing them.
 */
#include "mod_loader.h"

#include "async/scheduler.h"
#include "models/errors.h"
#include "services/mod_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <vector>

namespace velmoria {

namespace {

// The kind of a MOD follows the text of its path, written with either kind of separator.
bool pathHasSegment(const QString& path, const QString& segment)
{
    // The segment is tried once with slashes and once with backslashes throughout, so a path that
    // mixes the two inside the segment does not match. The comparison is case-sensitive.
    QString backslashed = segment;
    backslashed.replace(u'/', u'\\');
    return path.contains(segment) || path.contains(backslashed);
}

bool isSystemModPath(const QString& path)
{
    // The closing separator means that only something below the folder matches:
    // "/game/data/mods/foo" does, "/game/data/mods" does not.
    return pathHasSegment(path, QStringLiteral("/data/mods/"));
}

bool isDlcModPath(const QString& path)
{
    return pathHasSegment(path, QStringLiteral("/dlc/mods/"));
}

// The length of the valid UTF-8 sequence that begins at the index; 0 when none does.
qsizetype utf8SequenceAt(const QByteArray& bytes, qsizetype index)
{
    // Plain char may be signed, in which case bytes from 0x80 on would compare as negative
    // numbers.
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(index);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // The lowest code point that needs this many bytes. Anything below it was encoded longer than
    // necessary, which UTF-8 forbids: C0 80 decodes to 0, under the 0x80 required of two bytes.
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
        // A continuation byte without a lead, or a byte from 0xF8 on, begins no sequence.
        return 0;
    }
    // The name ends in the middle of the sequence; this also keeps the loop below inside the
    // array.
    if (index + length > bytes.size())
        return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t point = lead & (0x7F >> length);
    for (qsizetype i = index + 1; i < index + length; ++i) {
        if ((byteAt(i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byteAt(i) & 0x3F);
    }
    // Surrogates are not characters of their own and are invalid in UTF-8: ED A0 80 decodes to
    // 0xD800 and is rejected.
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < smallest || point > 0x10FFFF || surrogate ? 0 : length;
}

// The name with every byte that is not part of valid UTF-8 written as \xNN: readable, and as
// distinct as the names on disk, where decoding would give two of them one name.
QString escapedName(const QByteArray& name)
{
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        // A length of 0 means the byte is not part of a valid sequence. It is then escaped alone
        // and the scan resumes at the next byte, so the bytes 61 FF 62 come out as a\xffb.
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

ModLoader::ModLoader(FileService files, ModValidator validator,
                     std::shared_ptr<const AppLocalizations> localizations, Scheduler& scheduler)
    : files_(files), validator_(std::move(validator)), localizations_(std::move(localizations)),
      scheduler_(scheduler)
{
    Q_ASSERT(localizations_);
    // Scans are rare: the reading threads end with each scan instead of idling on for the pool's
    // default half minute.
    readers_.setExpiryTimeout(0);
}

QCoro::Task<QList<CharacterMod>> ModLoader::scanAndLoadMods(ProgressCallback progress)
{
    // Comes first so that scripts of folders changed or removed since the last scan do not linger
    // in the cache.
    clearEventScriptCache();

    const ModRoot roots[] = {ModRoot::system, ModRoot::dlc, ModRoot::user};
    QList<ModFolder> folders;
    // The three roots are listed completely before any reading starts, so the total passed to the
    // progress callback stays fixed.
    for (const ModRoot root : roots)
        folders += co_await collectModFolders(root);

    // Every folder is read on the pool at once; the records are taken in the listing's order,
    // so nothing the player sees depends on which thread ended first. The wait for one blocks
    // this thread and lends it to a read that has not started yet; between two, the event loop
    // has its turn, so that the window keeps drawing the progress and answering.
    std::vector<QFuture<std::optional<LoadedFolder>>> reads;
    reads.reserve(std::size_t(folders.size()));
    // The task holds its own copy of the folder but uses the loader through this. If the callback
    // throws and the scan ends early, tasks may still be running; the pool's destructor waits for
    // them.
    for (const ModFolder& folder : folders)
        reads.push_back(QtConcurrent::run(&readers_, [this, folder] {
            // Nothing a folder's read awaits suspends it, so this returns without waiting.
            return QCoro::waitFor(readListedFolder(folder));
        }));

    QList<CharacterMod> mods;
    const int total = int(folders.size());
    int done = 0;
    for (QFuture<std::optional<LoadedFolder>>& read : reads) {
        // Moves the result out of the future, so it can be taken only once. An empty one means
        // that not even a substitute record could be made: the folder counts towards the progress
        // but adds no record.
        std::optional<LoadedFolder> loaded = read.takeResult();
        const QString name = loaded ? displayName(loaded->mod) : localizations_->unknownMod();
        if (loaded) {
            // Runs on this thread, not in the pool task, since the cache has no lock. It must
            // precede the move of the record, whose path it uses.
            keepScripts(loaded->mod.modPath, loaded->scripts);
            mods.append(std::move(loaded->mod));
        }
        ++done;
        if (progress)
            progress(name, done, total);
        co_await scheduler_.nextTurn();
    }
    co_return mods;
}

QCoro::Task<std::optional<ModLoader::LoadedFolder>>
ModLoader::readListedFolder(ModFolder folder) const
{
    // No file access is tried, as the decoded path leads to no file. The escaped name serves as
    // both id and name of the record.
    if (folder.undecodableName) {
        const QString name = escapedName(*folder.undecodableName);
        const VelmoriaException unnamed(
            QStringLiteral("The folder name %1 is not valid UTF-8, so its files cannot be "
                           "read; rename the folder")
                .arg(name));
        co_return LoadedFolder{errorRecord(folder.path, name, name,
                                           std::make_exception_ptr(unnamed), folder.isSystemRoot),
                               {}};
    }
    // The exception is carried out of the handler because co_await is not allowed inside one.
    std::exception_ptr failure;
    try {
        co_return co_await readByKind(folder.path);
    } catch (...) {
        failure = std::current_exception();
    }
    const std::optional<CharacterMod> substitute =
        co_await createErrorMod(folder.path, failure, folder.isSystemRoot);
    if (!substitute)
        co_return std::nullopt;
    co_return LoadedFolder{*substitute, {}};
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
        // A system or DLC root that does not exist is treated as empty. For the user root this
        // check is skipped and the path goes straight to the listing.
        if (root != ModRoot::user && !co_await files_.directoryExists(rootPath))
            co_return folders;
        for (const DirectoryEntry& entry : co_await files_.listSubdirectories(rootPath)) {
            // A linked folder may lead anywhere on disk; only real folders of the root are MODs.
            if (entry.isSymLink)
                continue;
            // The flag only reaches substitute records. For a folder that loads, readByKind
            // decides from the path text.
            folders.append({entry.path, root != ModRoot::user, std::nullopt});
        }
        // A folder that no path of ours can name is still listed, as a broken MOD.
        for (const UndecodableEntry& entry : co_await files_.listUndecodableEntries(rootPath))
            if (entry.isDirectory)
                folders.append({FileService::joinPath(rootPath, QFile::decodeName(entry.name)),
                                root != ModRoot::user, entry.name});
    } catch (const std::exception&) {
        // Drops what was already listed, so a root that fails halfway contributes nothing rather
        // than a part of its folders.
        folders.clear();
    }
    co_return folders;
}

QCoro::Task<ModLoader::LoadedFolder> ModLoader::readByKind(QString modPath) const
{
    co_return co_await readModFolder(modPath, isSystemModPath(modPath) || isDlcModPath(modPath));
}

QCoro::Task<CharacterMod> ModLoader::loadMod(QString modPath)
{
    // If reading throws, keepScripts is not reached and the cache stays as it was.
    const LoadedFolder loaded = co_await readModFolder(modPath, false);
    keepScripts(loaded.mod.modPath, loaded.scripts);
    co_return loaded.mod;
}

QCoro::Task<CharacterMod> ModLoader::loadDlcMod(QString modPath)
{
    const LoadedFolder loaded = co_await readModFolder(modPath, true);
    keepScripts(loaded.mod.modPath, loaded.scripts);
    co_return loaded.mod;
}

QCoro::Task<CharacterMod> ModLoader::loadSystemMod(QString modPath)
{
    const LoadedFolder loaded = co_await readModFolder(modPath, true);
    keepScripts(loaded.mod.modPath, loaded.scripts);
    co_return loaded.mod;
}

QCoro::Task<ModLoader::LoadedFolder> ModLoader::readModFolder(QString modPath,
                                                              bool isSystemMod) const
{
    // The folder is resolved once, and the files named by the manifest are then looked up against
    // this same result.
    const ConfinedFolder folder = confinedFolder(modPath);
    const std::optional<QString> manifestPath =
        fileToOpenInside(folder, QStringLiteral("mod.json"));
    if (!manifestPath)
        throw VelmoriaException(QStringLiteral("mod.json not found in ") + modPath);
    const Json manifest = co_await files_.readJsonFile(*manifestPath);

    // The character has to be loaded before the metadata, which is built from the manifest and the
    // character together.
    const std::optional<Character> character = co_await loadCharacter(folder, manifest);
    const ModMetadata metadata = ModMetadata::fromJson(manifest, character);
    ModValidator::Outcome checked = co_await validate(folder, metadata);
    const ValidationResult& result = checked.result;

    // The verdict fills both flags, so a MOD that fails validation is still returned with its real
    // metadata and errors instead of being thrown out.
    const CharacterMod mod{metadata, modPath, result.isValid, result.isValid, isSystemMod, result};
    // Only the decoded scripts are moved out of checked; result refers to another member and has
    // been copied into mod by now.
    QList<ScriptText> scripts =
        co_await readScripts(mod, folder, character, std::move(checked.scripts));
    co_return LoadedFolder{mod, std::move(scripts)};
}

QCoro::Task<std::optional<Character>> ModLoader::loadCharacter(ConfinedFolder folder,
                                                               Json manifest) const
{
    const std::optional<QString> characterFile = json::optionalString(manifest, "character_file");
    // The text "null" is accepted as another way of naming no character.
    if (!characterFile || *characterFile == u"null")
        co_return std::nullopt;
    // A named file that is missing, or that lies outside the folder, means no character.
    const std::optional<QString> characterPath = fileToOpenInside(folder, *characterFile);
    if (!characterPath)
        co_return std::nullopt;
    // From here on a file that exists but cannot be read or converted throws and fails the whole
    // folder, unlike a missing one.
    const Character character = Character::fromJson(co_await files_.readJsonFile(*characterPath));

    const std::optional<QString> eventsFile =
        json::optionalString(manifest, "events_metadata_file");
    if (!eventsFile)
        co_return character;
    // A missing events file is no error: the character is returned without the events merged in.
    const std::optional<QString> eventsPath = fileToOpenInside(folder, *eventsFile);
    if (!eventsPath)
        co_return character;
    const Json events = co_await files_.readJsonFile(*eventsPath);
    co_return EventsMetadata::fromJson(events).mergeInto(character);
}

// Turns an exception from the validator into an invalid result carrying its text. The MOD thus
// keeps the metadata already read instead of ending as a substitute record named by
// createErrorMod.
QCoro::Task<ModValidator::Outcome> ModLoader::validate(ConfinedFolder folder,
                                                       ModMetadata metadata) const
{
    std::exception_ptr failure;
    try {
        co_return co_await validator_.check(folder, metadata);
    } catch (...) {
        failure = std::current_exception();
    }
    Json details = Json::object();
    details["error"] = errorText(failure);
    ValidationResult result;
    result.isValid = false;
    result.errors.append(
        {QStringLiteral("VALIDATION_EXCEPTION"), QString(), details, std::nullopt, std::nullopt});
    // No decoded scripts are handed on, so readScripts gets none from the check.
    co_return ModValidator::Outcome{result, {}};
}

QCoro::Task<std::optional<CharacterMod>>
ModLoader::createErrorMod(QString modPath, std::exception_ptr failure, bool isSystemRoot) const
{
    try {
        // cleanPath removes a trailing slash, without which fileName would be empty: "/mods/foo/"
        // gives "foo".
        QString modId = QFileInfo(QDir::cleanPath(modPath)).fileName();
        // The folder name is the fallback for both fields, also for a name missing beside a valid
        // id.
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
        // An exception while building the substitute is not passed on, so that one folder cannot
        // end a scan.
        co_return std::nullopt;
    }
}

CharacterMod ModLoader::errorRecord(const QString& modPath, const QString& modId,
                                    const QString& modName, std::exception_ptr failure,
                                    bool isSystemRoot) const
{
    // Rounded down to microseconds because the system clock may tick finer. Both dates of the
    // record get this one value.
    const ModDateTime now{
        std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()), false};
    ModMetadata metadata;
    metadata.modVersion = QStringLiteral("0.0.0");
    metadata.modId = modId;
    metadata.modName = modName;
    metadata.author = localizations_->unknownAuthor();
    // Official follows the root the folder was listed under, while the DLC mark below follows the
    // path text.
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
    // Both flags are false, so the record can be listed with its error but is neither valid nor
    // enabled.
    return CharacterMod{metadata, modPath, false, false, isSystemRoot, result};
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
