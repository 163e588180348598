#include "mod_installer.h"

#include "models/errors.h"
#include "services/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace velmoria {

namespace {

// A package name is used as a folder name in the DLC MOD root: "." or ".." (from "..qmx" or
// "...qmx") would name the root or its parent, which the installer would then delete.
bool namesDirectChild(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

bool existsOrIsLink(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void moveInto(const QString& from, const QString& to)
{
    if (!QDir().rename(from, to))
        throw VelmoriaException(QStringLiteral("Cannot move %1 to %2").arg(from, to));
}

} // namespace

ModInstaller::ModInstaller(FileService files, std::shared_ptr<const AppLocalizations> localizations,
                           ReloadMods reload)
    : files_(files), localizations_(std::move(localizations)), reload_(std::move(reload))
{
}

QString ModInstaller::packageName(const QString& packagePath)
{
    QString path = packagePath;
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

std::optional<QString> ModInstaller::confinedEntryPath(const QString& entryName)
{
    if (entryName.startsWith(u'/'))
        return std::nullopt;
    QStringList components;
    for (const QString& component : entryName.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".")
            continue;
        if (component == u"..") {
            if (components.isEmpty())
                return std::nullopt;
            components.removeLast();
            continue;
        }
        components.append(component);
    }
    if (components.isEmpty())
        return std::nullopt;
    return components.join(u'/');
}

QCoro::Task<std::optional<QString>> ModInstaller::installModFromPackage(QString packagePath,
                                                                        ProgressCallback onProgress)
{
    const AppLocalizations& text = *localizations_;
    const QString name = packageName(packagePath);
    if (!namesDirectChild(name))
        co_return text.invalidPackageName();

    // Set once the new MOD folder has replaced the installed one; only from then on is there
    // anything of this package in the MOD root to take back after a failure.
    bool installed = false;
    QString failure;
    try {
        onProgress(text.installingDlc(), 0.4);
        const QString root = co_await files_.getDlcModsDirectory();
        // Beside the MOD root: the MOD scan never sees a half-unpacked package, and moving the
        // result into place is a rename within one file system.
        QTemporaryDir staging(QFileInfo(root).absolutePath() + QStringLiteral("/.install-XXXXXX"));
        if (!staging.isValid())
            throw VelmoriaException(
                QStringLiteral("Cannot create a staging folder: %1").arg(staging.errorString()));

        const std::optional<QString> innerZip =
            co_await extractPackage(packagePath, name, staging.path());
        if (!innerZip)
            co_return text.dlcExtractFailed();
        co_await extractInnerZip(*innerZip, staging.path());
        co_await cleanupTempFiles(innerZip);
        co_await installStaged(staging.path(), name);
        installed = true;

        onProgress(text.validatingDlc(), 0.7);
        const std::optional<QString> warning = co_await validateMod(name);
        onProgress(text.loadingDlc(), 0.9);
        co_await reloadMods();
        onProgress(text.installationComplete(), 1.0);
        if (warning && !warning->isEmpty())
            co_return text.installWarning(*warning);
        co_return std::nullopt;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (installed)
        co_await cleanupOnError(name);
    co_return text.installFailed(failure);
}

QCoro::Task<> ModInstaller::removeExistingMod(QString name) const
{
    try {
        const QString root = co_await files_.getDlcModsDirectory();
        co_await files_.deleteDirectory(FileService::joinPath(root, name));
    } catch (...) {
        // What could not be deleted makes the move into place fail, which reports it.
    }
}

QCoro::Task<std::optional<QString>> ModInstaller::extractPackage(QString packagePath, QString name,
                                                                 QString staging) const
{
    bool unpacked = false;
    try {
        unpack(ZipArchive::readFile(packagePath), staging);
        unpacked = true;
    } catch (const ZipArchiveTooLarge&) {
        throw VelmoriaException(localizations_->dlcTooLarge());
    } catch (const std::exception&) {
        // Unreadable package: answered as a failed extraction.
    }
    const QString innerZip = FileService::joinPath(staging, name + QStringLiteral(".zip"));
    if (!unpacked || !co_await files_.fileExists(innerZip))
        co_return std::nullopt;
    co_return innerZip;
}

QCoro::Task<> ModInstaller::extractInnerZip(QString innerZipPath, QString staging) const
{
    QString failure;
    try {
        unpack(ZipArchive::readFile(innerZipPath), staging);
        co_return;
    } catch (const ZipArchiveTooLarge&) {
        failure = VelmoriaException(localizations_->dlcTooLarge()).toString();
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    throw VelmoriaException(localizations_->innerZipFailed(failure));
}

QCoro::Task<> ModInstaller::cleanupTempFiles(std::optional<QString> innerZipPath) const
{
    if (!innerZipPath)
        co_return;
    try {
        co_await files_.deleteFile(*innerZipPath);
    } catch (...) {
    }
}

QCoro::Task<> ModInstaller::installStaged(QString staging, QString name) const
{
    const QString root = co_await files_.getDlcModsDirectory();
    const QStringList entries = QDir(staging).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const QString target = FileService::joinPath(root, entry);
        if (entry != name && !existsOrIsLink(target))
            moveInto(FileService::joinPath(staging, entry), target);
    }
    // Last, so that a failure before this point leaves the installed version in place.
    co_await removeExistingMod(name);
    if (entries.contains(name))
        moveInto(FileService::joinPath(staging, name), FileService::joinPath(root, name));
}

QCoro::Task<std::optional<QString>> ModInstaller::validateMod(QString name) const
{
    const AppLocalizations& text = *localizations_;
    QString failure;
    try {
        const QString root = co_await files_.getDlcModsDirectory();
        const QString path =
            FileService::joinPath(FileService::joinPath(root, name), QStringLiteral("mod.json"));
        if (!co_await files_.fileExists(path))
            co_return text.modJsonNotFound();
        const Json mod = co_await files_.readJsonFile(path);
        const std::optional<QString> modId = json::optionalString(mod, "mod_id");
        if (!modId || modId->isEmpty())
            co_return text.modIdMissing();
        const std::optional<QString> modName = json::optionalString(mod, "mod_name");
        if (!modName || modName->isEmpty())
            co_return text.modNameMissing();
        co_return std::nullopt;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    co_return text.validationFailed(failure);
}

QCoro::Task<> ModInstaller::reloadMods() const
{
    QString failure;
    try {
        co_await reload_();
        co_return;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    throw VelmoriaException(localizations_->dlcReloadFailed(failure));
}

QCoro::Task<> ModInstaller::cleanupOnError(QString name) const
{
    try {
        const QString root = co_await files_.getDlcModsDirectory();
        co_await files_.deleteDirectory(FileService::joinPath(root, name));
    } catch (...) {
    }
}

void ModInstaller::unpack(const ZipArchive& archive, const QString& folder)
{
    for (const ZipEntry& entry : archive.entries()) {
        const std::optional<QString> relative = confinedEntryPath(entry.name);
        if (!relative)
            continue;
        const QString target = FileService::joinPath(folder, *relative);
        const QString parent = entry.isDirectory ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent))
            throw VelmoriaException(QStringLiteral("Cannot create the folder %1").arg(parent));
        if (entry.isDirectory)
            continue;
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(archive.read(entry)) != qint64(entry.size))
            throw VelmoriaException(
                QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
}

} // namespace velmoria
