#include "mod_path.h"

#include "services/file_service.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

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

std::optional<QString> fileToOpenInside(const ConfinedFolder& folder, const QString& relativePath)
{
    if (folder.realPath.isEmpty())
        return std::nullopt;
    std::optional<QString> path = pathInsideFolder(folder.path, relativePath);
    if (!path)
        return std::nullopt;
    // A link inside the folder may lead anywhere; only where it ends counts.
    const QByteArray real = realLocation(*path);
    if (real.isEmpty() || !liesInside(real, folder.realPath) || !isRegularFile(real))
        return std::nullopt;
    return path;
}

} // namespace velmoria
