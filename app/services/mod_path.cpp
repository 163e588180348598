#include "mod_path.h"

#include "services/file_service.h"

#include <QDir>

namespace velmoria {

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

} // namespace velmoria
