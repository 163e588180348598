/*
 * Unpacks a package and the archive inside it into one temporary folder, renames the result into
 * the DLC MOD root, checks its mod.json and triggers the reload. installModFromPackage drives the
 * private steps in that order and turns what they throw into a text for the caller. Both unpacking
 * steps share a byte budget that lives in its frame and is handed down by reference. Problems that
 * validateMod finds come back as a warning and leave the MOD installed, whereas an exception
 * raised once the new folder is in place makes cleanupOnError delete that folder.
 */
#include "mod_installer.h"

#include "models/errors.h"
#include "services/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace velmoria {

namespace {

// A package name is used as a folder name in the DLC MOD root: "." or ".." (from "..qmx" or
// "...qmx") would name the root or its parent, which the installer would then delete.
bool namesDirectChild(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

// QFileInfo::exists follows links and answers false for a link whose target is gone. The second
// test catches such a link, so that installStaged treats its name as taken.
bool existsOrIsLink(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void moveInto(const QString& from, const QString& to)
{
    // QDir::rename reports failure only through its result and refuses a target that already
    // exists, so a caller has to make sure that the target is free. Throwing here ends the
    // installation the same way as other errors.
    if (!QDir().rename(from, to))
        throw VelmoriaException(QStringLiteral("Cannot move %1 to %2").arg(from, to));
}

constexpr quint64 bytesPerMb = 1024 * 1024;

bool isControl(char32_t character)
{
    // Covers the ASCII controls, DEL and the controls up to 0x9f: 0x85 counts, 0xa0 does not.
    return character < 0x20 || (character >= 0x7f && character <= 0x9f);
}

// The name as a message can show it: control characters become U+FFFD.
QString printable(const QString& name)
{
    QString shown;
    // Walking code points rather than UTF-16 units keeps a character outside the basic plane in
    // one piece when it is appended.
    for (const char32_t character : name.toUcs4())
        shown += isControl(character) ? QString(QChar(0xfffd)) : QString::fromUcs4(&character, 1);
    return shown;
}

} // namespace

ModInstaller::ModInstaller(FileService files, std::shared_ptr<const AppLocalizations> localizations,
                           std::int64_t maxModSizeMb, ReloadMods reload)
    : files_(files), localizations_(std::move(localizations)), maxModSizeMb_(maxModSizeMb),
      reload_(std::move(reload))
{
}

QString ModInstaller::packageName(const QString& packagePath)
{
    QString path = packagePath;
    // Without this, a path ending in a slash would give an empty file name. "dlc/Foo.v2.qmx/"
    // becomes "Foo.v2.qmx", whose last dot is at index 6, so the name is "Foo.v2".
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Resolves the name component by component as text, without asking the file system. "a/./b/../c"
// becomes "a/c"; "a/../../b" is refused at the second "..", where no component is left to remove.
std::optional<QString> ModInstaller::confinedEntryPath(const QString& entryName)
{
    // Has to come before the split: SkipEmptyParts drops the empty part before a leading slash, so
    // "/x/y" would otherwise pass as the relative path "x/y".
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
    // A name such as "./" or "a/.." resolves to the folder itself and leaves nothing to create.
    if (components.isEmpty())
        return std::nullopt;
    return components.join(u'/');
}

bool ModInstaller::isForeignEntryName(const QByteArray& rawName, const QString& name)
{
    // Bytes from 0x80 on belong to a multi-byte or CP437 character; only the ASCII controls
    // stand for themselves.
    if (std::any_of(rawName.begin(), rawName.end(),
                    [](char byte) { return quint8(byte) < 0x20 || quint8(byte) == 0x7f; }))
        return true;
    const QList<uint> characters = name.toUcs4();
    if (name.contains(u'\\') ||
        std::any_of(characters.begin(), characters.end(), [](uint c) { return isControl(c); }))
        return true;
    // Looks at each component, so "a/C:b" is caught as well as "C:b". The size test guards the two
    // index accesses, and the 0x80 bound limits isLetter, which accepts letters of any script, to
    // ASCII.
    for (const QString& component : name.split(u'/'))
        if (component.size() >= 2 && component[1] == u':' && component[0].isLetter() &&
            component[0].unicode() < 0x80)
            return true;
    return false;
}

quint64 ModInstaller::inflateBudget() const
{
    // The division rounds the reader's cap down to whole mebibytes. Clamping before multiplying
    // turns a negative limit into a budget of 0 and keeps a huge one from overflowing; a limit of
    // 3 under the cap gives 3,145,728 bytes.
    constexpr auto capMb = std::int64_t(ZipArchive::maxUncompressedBytes / bytesPerMb);
    return quint64(std::clamp<std::int64_t>(maxModSizeMb_, 0, capMb)) * bytesPerMb;
}

QString ModInstaller::overBudgetText() const
{
    // A limit above the archive reader's own cap was never the one met.
    constexpr auto capMb = std::int64_t(ZipArchive::maxUncompressedBytes / bytesPerMb);
    // A limit equal to the cap still counts as the configured one and is named in the message.
    return maxModSizeMb_ > capMb ? localizations_->dlcTooLarge()
                                 : localizations_->dlcOverSizeLimit(maxModSizeMb_);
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
        // The callback must be set: calling an empty std::function throws, which would end here as
        // a failed installation.
        onProgress(text.installingDlc(), 0.4);
        const QString root = co_await files_.getDlcModsDirectory();
        // Beside the MOD root: the MOD scan never sees a half-unpacked package, and moving the
        // result into place is a rename within one file system.
        QTemporaryDir staging(QFileInfo(root).absolutePath() + QStringLiteral("/.install-XXXXXX"));
        // QTemporaryDir does not throw when it cannot create its folder, so this has to be asked.
        // Leaving the try block by any route, early returns included, destroys the object and
        // removes whatever is still in the folder.
        if (!staging.isValid())
            throw VelmoriaException(
                QStringLiteral("Cannot create a staging folder: %1").arg(staging.errorString()));

        // Both archives draw on the one budget.
        quint64 budget = inflateBudget();
        const std::optional<QString> innerZip =
            co_await extractPackage(packagePath, name, staging.path(), budget);
        // Nothing in the MOD root has been touched up to this point, so returning needs no
        // cleanup.
        if (!innerZip)
            co_return text.dlcExtractFailed();
        co_await extractInnerZip(*innerZip, staging.path(), budget);
        // Must run before installStaged, which moves top-level entries of the staging folder into
        // the MOD root and would take the inner archive along.
        co_await cleanupTempFiles(innerZip);
        // An installed version is replaced only by a whole new folder; a package without one
        // holds no version of this MOD.
        const bool holdsMod = QFileInfo(FileService::joinPath(staging.path(), name)).isDir();
        if (!holdsMod && existsOrIsLink(FileService::joinPath(root, name)))
            co_return text.dlcExtractFailed();
        co_await installStaged(staging.path(), name);
        installed = true;

        onProgress(text.validatingDlc(), 0.7);
        // A warning does not stop the sequence: the MODs are still reloaded, and the text is
        // returned only after that has worked.
        const std::optional<QString> warning = co_await validateMod(name);
        onProgress(text.loadingDlc(), 0.9);
        co_await reloadMods();
        onProgress(text.installationComplete(), 1.0);
        if (warning && !warning->isEmpty())
            co_return text.installWarning(*warning);
        co_return std::nullopt;
    } catch (...) {
        // Only the text is kept here because C++ does not allow co_await inside a catch handler;
        // the cleanup that has to be awaited follows below.
        failure = errorText(std::current_exception());
    }
    if (installed)
        co_await cleanupOnError(name);
    co_return text.installFailed(failure);
}

QCoro::Task<std::optional<QString>> ModInstaller::extractPackage(QString packagePath, QString name,
                                                                 QString staging,
                                                                 quint64& budget) const
{
    // Tells a complete unpacking from one that broke off, since the inner archive may already have
    // been written when a later entry failed.
    bool unpacked = false;
    try {
        unpack(ZipArchive(packagePath), staging, budget);
        // Reached only when unpack went through the whole archive. The handlers for the two size
        // errors stand before the general one, so those reach the caller with their own text
        // instead of ending as an unreadable package.
        unpacked = true;
    } catch (const ZipArchiveTooLarge&) {
        throw VelmoriaException(localizations_->dlcTooLarge());
    } catch (const ZipBudgetExceeded&) {
        throw VelmoriaException(overBudgetText());
    } catch (const std::exception&) {
        // Unreadable package: answered as a failed extraction.
    }
    const QString innerZip = FileService::joinPath(staging, name + QStringLiteral(".zip"));
    if (!unpacked || !co_await files_.fileExists(innerZip))
        co_return std::nullopt;
    co_return innerZip;
}

QCoro::Task<> ModInstaller::extractInnerZip(QString innerZipPath, QString staging,
                                            quint64& budget) const
{
    QString failure;
    try {
        // Unpacks into the same folder as the outer archive, with what that one left of the
        // budget. Failures of any kind leave through the throw at the end, wrapped in the inner
        // archive's message.
        unpack(ZipArchive(innerZipPath), staging, budget);
        co_return;
    } catch (const ZipArchiveTooLarge&) {
        failure = VelmoriaException(localizations_->dlcTooLarge()).toString();
    } catch (const ZipBudgetExceeded&) {
        failure = VelmoriaException(overBudgetText()).toString();
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    throw VelmoriaException(localizations_->innerZipFailed(failure));
}

QCoro::Task<> ModInstaller::cleanupTempFiles(std::optional<QString> innerZipPath) const
{
    if (!innerZipPath)
        co_return;
    // A failed deletion is swallowed and does not fail the installation.
    try {
        co_await files_.deleteFile(*innerZipPath);
    } catch (...) {
    }
}

QCoro::Task<> ModInstaller::installStaged(QString staging, QString name) const
{
    const QString root = co_await files_.getDlcModsDirectory();
    // Hidden and System make the list include dot files and, on Unix, broken links. The list is
    // taken before the ".replaced" folder is created in staging, so that folder is never among the
    // entries.
    const QStringList entries = QDir(staging).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const QString target = FileService::joinPath(root, entry);
        // Extra entries move before the MOD's own folder, so a failure among them leaves the
        // installed version in place. One whose name is taken stays in staging and is deleted with
        // it.
        if (entry != name && !existsOrIsLink(target))
            moveInto(FileService::joinPath(staging, entry), target);
    }
    if (!entries.contains(name))
        co_return;
    const QString staged = FileService::joinPath(staging, name);
    const QString target = FileService::joinPath(root, name);
    if (!existsOrIsLink(target)) {
        moveInto(staged, target);
        co_return;
    }
    // The installed version moves aside rather than being deleted first: should the new one
    // fail to move in, it goes back as it was. The staging folder takes it away afterwards.
    QTemporaryDir aside(staging + QStringLiteral("/.replaced-XXXXXX"));
    if (!aside.isValid())
        throw VelmoriaException(
            QStringLiteral("Cannot create a staging folder: %1").arg(aside.errorString()));
    const QString previous = FileService::joinPath(aside.path(), name);
    moveInto(target, previous);
    try {
        moveInto(staged, target);
    } catch (...) {
        // Has to happen before the function is left, because the destructor of aside deletes the
        // previous version along with its folder. QDir::rename does not throw, so the original
        // exception is the one passed on.
        QDir().rename(previous, target);
        throw;
    }
}

// Reads the installed copy in the MOD root, not the staged one, and reports the first problem in
// the order file, mod_id, mod_name. Exceptions become a text too, so a faulty mod.json does not
// trigger the removal of the folder.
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
        // Unlike validation, a failed reload is thrown on, which makes installModFromPackage
        // remove the new folder.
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
        // Relies on the name having passed namesDirectChild: joined with "." this path would mean
        // the whole MOD root. Errors are swallowed so that the caller still reports the failure
        // that led here.
        co_await files_.deleteDirectory(FileService::joinPath(root, name));
    } catch (...) {
    }
}

void ModInstaller::unpack(const ZipArchive& archive, const QString& folder, quint64& budget)
{
    // A separate pass, because refusing a name in the writing loop would leave earlier entries on
    // disk.
    for (const ZipEntry& entry : archive.entries())
        if (isForeignEntryName(entry.rawName, entry.name))
            throw VelmoriaException(
                QStringLiteral("The archive names an entry that cannot be unpacked here: %1")
                    .arg(printable(entry.name)));
    for (const ZipEntry& entry : archive.entries()) {
        const std::optional<QString> relative = confinedEntryPath(entry.name);
        if (!relative)
            continue;
        const QString target = FileService::joinPath(folder, *relative);
        // A file's parent is created even when the archive has no entry for that folder.
        const QString parent = entry.isDirectory ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent))
            throw VelmoriaException(QStringLiteral("Cannot create the folder %1").arg(parent));
        if (entry.isDirectory)
            continue;
        QFile file(target);
        // Truncate lets a later entry of the same path replace an earlier one, including a file
        // that the outer archive put there.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw VelmoriaException(
                QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        archive.extract(entry, file, budget);
        // QFile buffers its writes, so an error such as a full disk may only show when the buffer
        // is emptied. Left to the destructor, it would go unnoticed.
        if (!file.flush())
            throw VelmoriaException(
                QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
}

} // namespace velmoria
