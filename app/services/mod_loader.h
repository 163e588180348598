#pragma once

#include "l10n/app_localizations.h"
#include "models/character.h"
#include "models/event_script.h"
#include "models/mod_metadata.h"
#include "services/file_service.h"
#include "services/mod_path.h"
#include "services/mod_validator.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class Scheduler;

// One script of the cache in one language. Keyed by the MOD's folder rather than its id: a MOD
// that takes over another's id must still play the scripts of its own folder.
struct EventScriptCacheKey {
    QString modPath;
    // As the event names it, relative to the MOD folder.
    QString scriptPath;
    QString languageCode;

    bool operator==(const EventScriptCacheKey&) const = default;
};

std::size_t qHash(const EventScriptCacheKey& key, std::size_t seed = 0) noexcept;

// Finds the MOD folders of the three MOD roots and reads each into a CharacterMod with its
// character and the validator's verdict, and keeps its event scripts so that starting an event
// reads no file. A scan keeps the text of each event script (one copy for both languages: the
// typed script costs many times its text); a script is built for a language when it is first
// asked for and kept typed from then on, until the next scan or clear. A scan never stops on a
// bad MOD: a folder that cannot be read becomes a disabled record that carries
// the reason, so that the screens can list it. A scan reads the folders on a pool of threads of
// its own; everything else, the cache included, belongs to the thread that made the loader.
class ModLoader {
public:
    // Called once per MOD folder of a scan, after its record was made or failed: the MOD's display
    // name, the folders done so far (from 1) and the folders found in all roots.
    using ProgressCallback = std::function<void(const QString& name, int done, int total)>;

    // The localisation object only picks the language of the progress names; it must be given.
    // A scan gives the scheduler's event loop a turn after each folder; the scheduler must
    // outlive the loader.
    ModLoader(FileService files, ModValidator validator,
              std::shared_ptr<const AppLocalizations> localizations, Scheduler& scheduler);
    ModLoader(const ModLoader&) = delete;
    ModLoader& operator=(const ModLoader&) = delete;

    // One record per MOD folder (loaded or substitute), system, then DLC, then user MODs, each
    // root in the order the platform lists it, whichever folder is read first. Progress is
    // reported in that order too. Fails only when the progress callback does.
    QCoro::Task<QList<CharacterMod>> scanAndLoadMods(ProgressCallback progress = {});

    // Read, validate and preload one MOD folder. They differ only in isSystemMod: false for
    // loadMod, true for the other two. Fail with "mod.json not found in <path>", a file
    // service read failure, or a record reader's failure.
    QCoro::Task<CharacterMod> loadMod(QString modPath);
    QCoro::Task<CharacterMod> loadDlcMod(QString modPath);
    QCoro::Task<CharacterMod> loadSystemMod(QString modPath);

    // The disabled, invalid record that stands for a folder that failed to load, named after its
    // mod.json where that can be read, else after the folder. None when even that fails.
    QCoro::Task<std::optional<CharacterMod>>
    createErrorMod(QString modPath, std::exception_ptr failure, bool isSystemRoot) const;

    // Keeps the text of the MOD's event scripts, for both interface languages. Never fails: a
    // script that cannot be read as a JSON object is not kept, and is read again when asked for.
    QCoro::Task<> preloadAllEventScripts(CharacterMod mod, std::optional<Character> character);

    // The script from the cache, else built for the locale's language from the kept text or,
    // without one, from the file, and cached. A failure to read or build reaches the caller and
    // caches nothing.
    QCoro::Task<EventScript> loadEventScript(CharacterMod mod, QString scriptPath, QLocale locale);

    static EventScriptCacheKey getCacheKey(const QString& modPath, const QString& scriptPath,
                                           const QString& languageCode);
    // Drops the typed scripts and the kept texts.
    void clearEventScriptCache();

    // The file that a path named by the MOD stands for, inside the MOD's folder. None for a path
    // that is empty, absolute or climbs out of the folder: callers treat it as a missing file.
    // Text only; the loader opens a file only through the link-aware fileToOpenInside.
    static std::optional<QString> resolveAssetPath(const CharacterMod& mod,
                                                   const QString& relativePath);

private:
    enum class ModRoot { system, dlc, user };
    struct ModFolder {
        QString path;
        // A system or DLC root, as opposed to the user root.
        bool isSystemRoot = false;
        // The name on disk when it is not valid UTF-8: path then holds it decoded with
        // replacement characters and reaches no file.
        std::optional<QByteArray> undecodableName;
    };
    // The text of a script of a MOD, on its way into the cache.
    struct ScriptText {
        QString scriptPath;
        QByteArray text;
    };
    // A script file of one MOD folder, whatever the language.
    struct ScriptFileKey {
        QString modPath;
        QString scriptPath;

        bool operator==(const ScriptFileKey&) const = default;
        friend std::size_t qHash(const ScriptFileKey& key, std::size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.modPath, key.scriptPath);
        }
    };
    // What reading one MOD folder gave: its record and its scripts' texts. Made on a worker
    // thread and handed to the loader's own thread whole.
    struct LoadedFolder {
        CharacterMod mod;
        QList<ScriptText> scripts;
    };

    QCoro::Task<QList<ModFolder>> collectModFolders(ModRoot root) const;
    // The record of one listed folder, loaded or substitute; none when even the substitute
    // fails. Touches nothing of the loader's, so folders are read on several threads at once.
    QCoro::Task<std::optional<LoadedFolder>> readListedFolder(ModFolder folder) const;
    // Chooses the loading operation by the folder's path text.
    QCoro::Task<LoadedFolder> readByKind(QString modPath) const;
    QCoro::Task<LoadedFolder> readModFolder(QString modPath, bool isSystemMod) const;
    QCoro::Task<std::optional<Character>> loadCharacter(ConfinedFolder folder, Json manifest) const;
    QCoro::Task<ModValidator::Outcome> validate(ConfinedFolder folder, ModMetadata metadata) const;
    // The texts of the MOD's event scripts that read as JSON objects, each looked for inside the
    // folder given; a script the check already read is not read again. Never fails.
    QCoro::Task<QList<ScriptText>> readScripts(CharacterMod mod, ConfinedFolder folder,
                                               std::optional<Character> character,
                                               ModValidator::DecodedScripts decoded) const;
    QCoro::Task<QList<EventDefinition>> readPlayerEvents(ConfinedFolder folder) const;
    // Keeps the texts whose scripts are not kept yet.
    void keepScripts(const QString& modPath, const QList<ScriptText>& scripts);
    // The disabled, invalid record of a folder that failed to load.
    CharacterMod errorRecord(const QString& modPath, const QString& modId, const QString& modName,
                             std::exception_ptr failure, bool isSystemRoot) const;
    QString displayName(const CharacterMod& mod) const;

    FileService files_;
    ModValidator validator_;
    std::shared_ptr<const AppLocalizations> localizations_;
    Scheduler& scheduler_;
    // The scripts built so far, each for one language.
    QHash<EventScriptCacheKey, EventScript> cache_;
    // The texts a scan or load kept, each for both languages.
    QHash<ScriptFileKey, QByteArray> scriptTexts_;
    // Reads the folders of a scan. Last, so that it is destroyed first: its destruction waits for
    // the reads still running, which use the members above.
    QThreadPool readers_;
};

} // namespace velmoria
