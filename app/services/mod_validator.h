#pragma once

#include "models/character.h"
#include "models/game_config.h"
#include "models/mod_metadata.h"
#include "models/portrait_variations.h"
#include "models/validation_result.h"
#include "services/file_service.h"
#include "services/mod_path.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace velmoria {

// Checks one MOD folder and reports coded errors and warnings. Never throws: a check that breaks
// down is recorded as a finding of its own.
//
// Every finding leaves its message empty (the screens word it from code and details) and names
// its file as the MOD writes it, never with the folder given to validate. A file that the MOD
// names is looked for inside the MOD's folder only: a path that is absolute, climbs out with
// "..", or leads out through a link counts as missing and is never opened, and so does one that
// is not a regular file (a named pipe would block the check for ever).
//
// What one walk of a MOD folder gave a check. Outside the validator: a class nested in one still
// being defined cannot be default-made by std::optional with every compiler.
struct ModFolderWalk {
    WalkedFolder found;
    qint64 totalSize = 0;
    // Why the folder could not be walked; file lookups then ask the file system.
    std::exception_ptr failure;
};

// One validator may check several MODs at once on different threads.
class ModValidator {
public:
    // The text of each script the check read, by the path the MOD names; empty for one that did
    // not decode as a JSON object, so that nobody reads it again.
    using DecodedScripts = QHash<QString, QByteArray>;
    // A check's findings and the scripts it decoded for them, so that whoever loads the MOD
    // keeps what the check read rather than reading it again. The text, not the decoded object:
    // it is what a loader keeps, and it costs far less.
    struct Outcome {
        ValidationResult result;
        DecodedScripts scripts;
    };

    // The known locations are the ids that locations.json lists, as the system loader read it.
    ModValidator(FileService files, GameConfig gameConfig, const QStringList& locationIds);

    // Runs the eleven checks in order, each under its own guard, and returns every finding.
    QCoro::Task<ValidationResult> validate(QString modPath, ModMetadata metadata) const;
    // The same for a folder already resolved, so that a MOD's folder is resolved once.
    QCoro::Task<ValidationResult> validate(ConfinedFolder modFolder, ModMetadata metadata) const;
    QCoro::Task<Outcome> check(ConfinedFolder modFolder, ModMetadata metadata) const;

    // Every path of the table: season by season, clothing by clothing, emotion by emotion, in
    // the table's order; duplicates kept.
    static QStringList extractAllPortraitPaths(const PortraitVariations& portraits);
    // "character_show" -> "characterShow": every part after an underscore gets its first
    // character upper-cased.
    static QString snakeCaseToCamelCase(const QString& text);
    // Whether the text is exactly the name of a value of the enumeration.
    static bool isValidSceneType(const QString& text);
    static bool isValidRelationship(const QString& text);
    static bool isValidTimeOfDay(const QString& text);
    static bool isValidEndingType(const QString& text);

private:
    using TextSet = std::unordered_set<std::string>;

    // What reading a script gave: the decoded object and the text it was decoded from, or the
    // text of the failure.
    struct ScriptRead {
        std::shared_ptr<const Json> script;
        QByteArray text;
        QString failure;
    };

    // One check's view of the MOD folder. Each script is read and decoded once per check and
    // shared by the steps that look at it: decoding is most of what a check costs.
    struct ModFolder {
        ConfinedFolder root;
        // The system configuration as this check found it, as the script holds its texts so
        // that a value is looked up without converting it.
        std::shared_ptr<const TextSet> locationIds;
        TextSet audioActions;
        // Both by the path the MOD names: where each file was found (none for a missing one),
        // and what each script read gave.
        QHash<QString, std::optional<QString>> files;
        QHash<QString, std::optional<ScriptRead>> scripts;
        // The one walk of the folder, made at the first need of it: the files it found answer
        // modFile without a system call, and their sizes make the size step. None until then.
        std::optional<ModFolderWalk> walk;
    };

    // Findings with the empty message.
    static ValidationError error(const char* code, std::optional<Json> details = {},
                                 std::optional<QString> field = {},
                                 std::optional<QString> file = {});
    static ValidationWarning warning(const char* code, std::optional<Json> details = {},
                                     std::optional<QString> field = {},
                                     std::optional<QString> file = {});

    // The file a MOD names, when a regular file exists inside the MOD's folder; none otherwise.
    // Looked for once per check.
    std::optional<QString> modFile(ModFolder& folder, const QString& relativePath) const;
    // The folder's walk, made at the first call of a check.
    const ModFolderWalk& walkedFolder(ModFolder& folder) const;
    // The script a definition names, looked for and read at its first use in this check; none
    // when the file is missing, which the asset step reports.
    QCoro::Task<std::optional<ScriptRead>> readScript(ModFolder& folder,
                                                      const QString& scriptFile) const;
    // The decoded script, or nullptr when it is missing or cannot be read as one JSON object.
    QCoro::Task<std::shared_ptr<const Json>> decodedScript(ModFolder& folder,
                                                           const QString& scriptFile) const;

    // One decoded script of a definition, as the script steps walk them.
    struct ScriptVisit {
        const Json& script;
        const QString& definitionId;
        const QString& scriptFile;
        bool isEnding;
    };
    using ScriptCheck = std::function<void(const ScriptVisit&)>;
    // Runs the check on every readable script of the character's events, then of its endings
    // when asked; a shape the check cannot read ends that script's check and keeps its findings.
    QCoro::Task<> forEachScript(ModFolder& folder, const ModMetadata& metadata, bool withEndings,
                                ScriptCheck check) const;

    // The steps, in their order. Each adds findings to the lists it is given and may throw;
    // the frame turns a throw into the step's failure code.
    // Fills the folder's view of the system configuration.
    QCoro::Task<> loadSystemConfigs(ModFolder& folder) const;
    void validateMetadata(const ModMetadata& metadata, QList<ValidationError>& errors,
                          QList<ValidationWarning>& warnings) const;
    QCoro::Task<> validateAssets(ModFolder& folder, const ModMetadata& metadata,
                                 QList<ValidationError>& errors) const;
    QCoro::Task<> validateFileSizes(ModFolder& folder, QList<ValidationError>& errors) const;
    QCoro::Task<> validateEventScripts(ModFolder& folder, const ModMetadata& metadata,
                                       QList<ValidationError>& errors,
                                       QList<ValidationWarning>& warnings) const;
    QCoro::Task<> validateEnumValues(ModFolder& folder, const ModMetadata& metadata,
                                     QList<ValidationError>& errors) const;
    QCoro::Task<> validateEventIdConsistency(ModFolder& folder, const ModMetadata& metadata,
                                             QList<ValidationError>& errors) const;
    QCoro::Task<> validatePortraitPaths(ModFolder& folder, const ModMetadata& metadata,
                                        QList<ValidationWarning>& warnings) const;
    QCoro::Task<> validateAssetReferences(ModFolder& folder, const ModMetadata& metadata,
                                          QList<ValidationError>& errors,
                                          QList<ValidationWarning>& warnings) const;
    QCoro::Task<> validateSceneIds(ModFolder& folder, const ModMetadata& metadata,
                                   QList<ValidationError>& errors) const;

    // The checks of one decoded script. Each throws when the script has a shape it cannot
    // read, which ends that script's checks with the findings made so far.
    void validateEventScriptEnums(const Json& script, const QString& scriptFile,
                                  const TextSet& audioActions,
                                  QList<ValidationError>& errors) const;
    // Scene type and scene relationship, the only enumeration tests of an ending script. Gives
    // the scene's type as written, nullptr when it has none.
    static const std::string* validateTypeAndRelationship(const Json& scene, std::size_t index,
                                                          const QString& scriptFile,
                                                          QList<ValidationError>& errors);
    void validateEndingScriptEnums(const Json& script, const QString& scriptFile,
                                   QList<ValidationError>& errors) const;
    void validatePortraitPathsInScript(const Json& script, const QString& scriptFile,
                                       QList<ValidationWarning>& warnings) const;
    void validateAssetReferencesInScript(ModFolder& folder, const Character& character,
                                         const Json& script, const QString& scriptFile,
                                         QList<ValidationError>& errors,
                                         QList<ValidationWarning>& warnings) const;
    void validateSceneIdsInScript(const Json& script, const QString& scriptFile,
                                  QList<ValidationError>& errors) const;

    FileService files_;
    GameConfig gameConfig_;
    // Never changed, so shared by the validator's copies and the checks on several threads.
    std::shared_ptr<const TextSet> locationIds_;
};

} // namespace velmoria
