#pragma once

#include "l10n/app_localizations.h"
#include "services/file_service.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class ZipArchive;

// Installs a DLC package ("<name>.qmx") into the DLC MOD root, then has the game reload every
// MOD. The package is a ZIP holding "<name>.zip", which holds the MOD folder "<name>/".
//
// Both archives unpack into a staging folder beside the DLC MOD root; only once the inner
// archive has unpacked does the new MOD folder replace the installed one, so a bad package
// leaves the installed version as it was and a failure leaves no partial folder behind. Other
// top-level entries of the package go in only where nothing of that name is installed, and an
// entry whose name climbs out of its folder is skipped: a package never changes another MOD.
class ModInstaller {
public:
    // A message and a fraction of the way, 0 to 1.
    using ProgressCallback = std::function<void(const QString& message, double fraction)>;
    // Has the game load every MOD again; its owner hands it over.
    using ReloadMods = std::function<QCoro::Task<>()>;

    ModInstaller(FileService files, std::shared_ptr<const AppLocalizations> localizations,
                 ReloadMods reload);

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

private:
    QCoro::Task<> removeExistingMod(QString name) const;
    // The unpacked inner archive's path, or nothing when the package cannot be read or holds no
    // inner archive. A package over the size caps raises instead.
    QCoro::Task<std::optional<QString>> extractPackage(QString packagePath, QString name,
                                                       QString staging) const;
    QCoro::Task<> extractInnerZip(QString innerZipPath, QString staging) const;
    QCoro::Task<> cleanupTempFiles(std::optional<QString> innerZipPath) const;
    QCoro::Task<> installStaged(QString staging, QString name) const;
    // The warning of the mod.json check, if any.
    QCoro::Task<std::optional<QString>> validateMod(QString name) const;
    QCoro::Task<> reloadMods() const;
    QCoro::Task<> cleanupOnError(QString name) const;

    static void unpack(const ZipArchive& archive, const QString& folder);

    FileService files_;
    std::shared_ptr<const AppLocalizations> localizations_;
    ReloadMods reload_;
};

} // namespace velmoria
