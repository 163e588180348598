#include "mod_path.h"

#include "services/file_service.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace velmoria {

namespace {

// The real location of the path, links resolved; empty when it does not exist.
QByteArray realLocation(const QString& path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(path).constData(), nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

bool liesInside(const QByteArray& realPath, const QByteArray& realFolder)
{
    if (realFolder.endsWith('/'))
        return realPath.size() > realFolder.size() && realPath.startsWith(realFolder);
    return realPath.size() > realFolder.size() + 1 && realPath.startsWith(realFolder) &&
           realPath[realFolder.size()] == '/';
}

bool isRegularFile(const QByteArray& realPath)
{
    struct stat status {};
    return ::stat(realPath.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

enum class Confinement { regularFile, notRegularFile, missing, linkOnTheWay };

// The file at the real folder's location joined to the cleaned relative path, opened without
// following any link: as no component of the real folder is a link, a file reached this way lies
// inside the folder by its text alone. One openat2 and one fstat instead of a readlink per
// component. A link on the way (or a kernel without openat2) leaves the answer to realpath.
Confinement confineWithoutLinks(const QByteArray& realFolder, const QString& cleanedRelative)
{
    QByteArray path = realFolder;
    if (!path.endsWith('/'))
        path += '/';
    path += QFile::encodeName(cleanedRelative);
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long descriptor = ::syscall(SYS_openat2, AT_FDCWD, path.constData(), &how, sizeof how);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == EACCES ? Confinement::missing
                                                                      : Confinement::linkOnTheWay;
    struct stat status {};
    const bool regular = ::fstat(int(descriptor), &status) == 0 && S_ISREG(status.st_mode);
    ::close(int(descriptor));
    return regular ? Confinement::regularFile : Confinement::notRegularFile;
}

// The path cleaned as it is joined to the folder; none when it leaves the folder by its text.
std::optional<QString> cleanedInside(const QString& relativePath)
{
    if (!staysInsideFolder(relativePath))
        return std::nullopt;
    return QDir::cleanPath(relativePath);
}

} // namespace

bool staysInsideFolder(const QString& relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath) ||
        relativePath.startsWith(u'\\') ||
        (relativePath.size() > 2 && relativePath[1] == u':' &&
         (relativePath[2] == u'/' || relativePath[2] == u'\\')))
        return false;
    const QString cleaned = QDir::cleanPath(QString(relativePath).replace(u'\\', u'/'));
    return cleaned != u"." && cleaned != u".." && !cleaned.startsWith(QStringLiteral("../"));
}

std::optional<QString> pathInsideFolder(const QString& folder, const QString& relativePath)
{
    if (!staysInsideFolder(relativePath))
        return std::nullopt;
    return FileService::joinPath(folder, QDir::cleanPath(relativePath));
}

ConfinedFolder confinedFolder(const QString& folder)
{
    return {folder, folder.isEmpty() ? QByteArray() : realLocation(folder)};
}

FileStanding fileStandingInside(const ConfinedFolder& folder, const QString& relativePath)
{
    const std::optional<QString> cleaned = cleanedInside(relativePath);
    if (!cleaned)
        return FileStanding::refused;
    if (folder.realPath.isEmpty())
        return FileStanding::missing;
    switch (confineWithoutLinks(folder.realPath, *cleaned)) {
    case Confinement::regularFile:
        return FileStanding::openable;
    case Confinement::notRegularFile:
        return FileStanding::refused;
    case Confinement::missing:
        return FileStanding::missing;
    case Confinement::linkOnTheWay:
        break;
    }
    // A link inside the folder may lead anywhere; only where it ends counts.
    const QByteArray real = realLocation(FileService::joinPath(folder.path, *cleaned));
    if (real.isEmpty())
        return FileStanding::missing;
    return liesInside(real, folder.realPath) && isRegularFile(real) ? FileStanding::openable
                                                                    : FileStanding::refused;
}

std::optional<QString> fileToOpenInside(const ConfinedFolder& folder, const QString& relativePath)
{
    if (fileStandingInside(folder, relativePath) != FileStanding::openable)
        return std::nullopt;
    return FileService::joinPath(folder.path, QDir::cleanPath(relativePath));
}

WalkedFolder walkedFolder(const QList<TreeEntry>& entries)
{
    WalkedFolder walked;
    walked.regularFiles.reserve(entries.size());
    for (const TreeEntry& entry : entries) {
        // Its path stands for another name, which may be that of no file or of another one.
        if (entry.undecodable)
            continue;
        if (entry.kind == TreeEntry::Kind::file)
            walked.regularFiles.insert(entry.relativePath);
        else if (entry.kind == TreeEntry::Kind::link)
            walked.hasLinks = true;
    }
    return walked;
}

std::optional<QString> fileToOpenInside(const ConfinedFolder& folder, const WalkedFolder& walked,
                                        const QString& relativePath)
{
    if (folder.realPath.isEmpty())
        return std::nullopt;
    const std::optional<QString> cleaned = cleanedInside(relativePath);
    if (!cleaned)
        return std::nullopt;
    // Reached without a link, so inside the folder by its path alone.
    if (walked.regularFiles.contains(*cleaned))
        return FileService::joinPath(folder.path, *cleaned);
    if (walked.hasLinks)
        return fileToOpenInside(folder, relativePath);
    return std::nullopt;
}

} // namespace velmoria
