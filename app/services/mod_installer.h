#pragma once

#include "l10n/app_localizations.h"
#include "services/file_service.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class ZipArchive;

// Installs a DLC package ("<name>.qmx") into the DLC MOD root, then has the game reload every
// MOD. The package is a ZIP holding "<name>.zip", which holds the MOD folder "<name>/".
//
// Both archives unpack into a staging folder beside the DLC MOD root; only once the inner
// archive has unpacked whole does the new MOD folder replace the installed one, so a bad package
// leaves the installed version as it was and a failure leaves no partial folder behind. A
// package without the MOD's folder never replaces an installed version. Other top-level entries
// of the package go in only where nothing of that name is installed, and an entry whose name
// climbs out of its folder is skipped: a package never changes another MOD. An entry name that
// another system would read as a different path refuses the whole package.
//
// Everything both archives inflate counts against the game's MOD size limit together, byte by
// byte as it is written, so a small package that inflates hugely stops at the limit.
class ModInstaller {
public:
    // A message and a fraction of the way, 0 to 1.
    using ProgressCallback = std::function<void(const QString& message, double fraction)>;
    // Has the game load every MOD again; its owner hands it over.
    using ReloadMods = std::function<QCoro::Task<>()>;

    // `maxModSizeMb` is the game configuration's MOD size limit, in mebibytes.
    ModInstaller(FileService files, std::shared_ptr<const AppLocalizations> localizations,
                 std::int64_t maxModSizeMb, ReloadMods reload);

    // Never raises. Nothing on success; a text beginning with the warning prefix when the MOD
    // was installed and loaded but its mod.json has a problem; any other text is a failure.
    // Texts are those of the table given to the constructor (never null).
    QCoro::Task<std::optional<QString>> installModFromPackage(QString packagePath,
                                                              ProgressCallback onProgress);

    // The package's name: its file name without the last extension (a leading dot starts none).
    static QString packageName(const QString& packagePath);
    // The archive entry's path below the folder it unpacks into, or nothing when the name is
    // absolute or climbs out of that folder.
    static std::optional<QString> confinedEntryPath(const QString& entryName);
    // Whether an entry name means another path elsewhere than here: a backslash (a separator on
    // Windows), a drive prefix ("C:") in any component, a NUL or any other control character.
    // Checks the stored bytes as well as the decoded name, which cannot show every byte.
    static bool isForeignEntryName(const QByteArray& rawName, const QString& name);

private:
    // The unpacked inner archive's path, or nothing when the package cannot be read, names a
    // foreign entry or holds no inner archive. A package over the size caps raises instead.
    QCoro::Task<std::optional<QString>> extractPackage(QString packagePath, QString name,
                                                       QString staging, quint64& budget) const;
    QCoro::Task<> extractInnerZip(QString innerZipPath, QString staging, quint64& budget) const;
    QCoro::Task<> cleanupTempFiles(std::optional<QString> innerZipPath) const;
    QCoro::Task<> installStaged(QString staging, QString name) const;
    // The warning of the mod.json check, if any.
    QCoro::Task<std::optional<QString>> validateMod(QString name) const;
    QCoro::Task<> reloadMods() const;
    QCoro::Task<> cleanupOnError(QString name) const;

    // The bytes one install may inflate, and the text of going over them.
    quint64 inflateBudget() const;
    QString overBudgetText() const;

    // Checks every name first, so that a refused archive has written nothing.
    static void unpack(const ZipArchive& archive, const QString& folder, quint64& budget);

    FileService files_;
    std::shared_ptr<const AppLocalizations> localizations_;
    std::int64_t maxModSizeMb_;
    ReloadMods reload_;
};

} // namespace velmoria
