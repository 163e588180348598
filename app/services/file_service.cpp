/*
 * Locates the game's folders and does the file work for single paths: tests, reads, sizes and
 * deletions. A folder getter takes a base from the platform channel, appends a fixed part with
 * joinPath and has ensureDirectory create it, so asking for such a path can write to disk. The
 * JSON readers share readJsonText, which throws the bare cause; the public methods wrap that in a
 * message with the path or, in readJsonFileSync, turn it into an empty result. Coroutines take
 * their paths by value, since a reference could dangle once they are suspended.
 */
#include "file_service.h"

#include "models/errors.h"
#include "platform/asset_root.h"
#include "platform/platform_channels.h"
#include "services/folder_moves.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace velmoria {

namespace {

// mkpath makes the missing parents too, so "dlc/mods" needs one call. A link to a folder passes
// the isDir test; a regular file in the way makes mkpath fail and ends in the exception.
QString ensureDirectory(const QString& path)
{
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        throw FolderException(QStringLiteral("Cannot create the folder %1").arg(path), path);
    return path;
}

QCoro::Task<QString> platformDirectory(QString method)
{
    const QVariant answer = co_await platformChannel(channels::paths).invokeMethod(method);
    const QString path = answer.toString();
    // An answer that holds no text becomes an empty string and must stop here: joinPath would
    // return "Velmoria" alone for an empty base, and ensureDirectory would create it in the
    // working directory.
    if (path.isEmpty())
        throw VelmoriaException(QStringLiteral("The platform gave no folder for %1").arg(method));
    co_return path;
}

// Closes the descriptor on every way out of the reader, exceptions included. Built only once the
// open has succeeded, so it needs no test for a negative value.
struct ClosedOnExit {
    int descriptor;
    ~ClosedOnExit() { ::close(descriptor); }
};

// The whole text of a JSON file, failing with the cause alone. Opens the file once and learns
// its kind and size from that descriptor: a script read at start-up costs an open, an fstat, the
// reads and a close. The failures are worded as if the file had been asked about first: missing,
// then too large, then not to be opened.
QByteArray readJsonText(const QString& path)
{
    const auto tooLarge = [](qint64 size) {
        return FormatException(QStringLiteral("File of %1 bytes exceeds the limit of %2 bytes")
                                   .arg(size)
                                   .arg(json::maxTextBytes));
    };
    const auto cannotOpen = [&path](const QString& cause) {
        return VelmoriaException(QStringLiteral("Cannot open %1: %2").arg(path, cause));
    };
    // Without O_NONBLOCK the open itself would wait on a pipe; a regular file ignores the flag.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // Taken before QFileInfo asks the file system, which may overwrite errno.
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        const QFileInfo info(path);
        if (!info.exists())
            throw VelmoriaException(QStringLiteral("File not found: %1").arg(path));
        if (info.size() > json::maxTextBytes)
            throw tooLarge(info.size());
        throw cannotOpen(cause);
    }
    const ClosedOnExit closer{descriptor};
    struct stat status {};
    // Asked of the open descriptor rather than the path, so the answer concerns the very file that
    // is read below, even if the path is given to another file meanwhile.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw cannotOpen(QStringLiteral("not a regular file"));
    if (status.st_size > json::maxTextBytes)
        throw tooLarge(status.st_size);
    // Sized by the file, not by the limit. One byte more shows a file that grew past the limit
    // meanwhile; a read that fails keeps what came before it.
    QByteArray text(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    // A read may return less than was asked, so the loop goes on until the buffer is full or a
    // read gives nothing. For a file of 10 bytes the buffer has 11: the first read may bring 10,
    // the next returns 0 and ends the loop, and the text is cut to 10.
    qsizetype filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + filled, size_t(text.size() - filled));
        // A signal came before any byte was read; nothing is lost by asking again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    // Cuts off the tail that was never filled, whose bytes are uninitialized.
    text.truncate(filled);
    return text;
}

// Reads a whole JSON object from a file, failing with the cause alone.
Json readJsonObject(const QString& path)
{
    return json::parseObject(readJsonText(path));
}

} // namespace

QCoro::Task<QString> FileService::getAppDocumentsDirectory() const
{
    co_return co_await platformDirectory(QStringLiteral("getDocumentsDirectory"));
}

QCoro::Task<QString> FileService::getVelmoriaDirectory() const
{
    const QString documents = co_await getAppDocumentsDirectory();
    co_return ensureDirectory(joinPath(documents, QStringLiteral("Velmoria")));
}

QCoro::Task<QString> FileService::getSaveDirectory() const
{
    const QString root = co_await getVelmoriaDirectory();
    co_return ensureDirectory(joinPath(root, QStringLiteral("saves")));
}

QCoro::Task<QString> FileService::getModsDirectory() const
{
    const QString root = co_await getVelmoriaDirectory();
    co_return ensureDirectory(joinPath(root, QStringLiteral("mods")));
}

QCoro::Task<QString> FileService::getDlcModsDirectory() const
{
    const QString support =
        co_await platformDirectory(QStringLiteral("getApplicationSupportDirectory"));
    co_return ensureDirectory(joinPath(support, QStringLiteral("dlc/mods")));
}

QCoro::Task<> FileService::moveFormerDlcMods() const
{
    // The platform call and the creation of the new root can throw as well; inside the try they
    // too end as a log line, and the entries wait for a later call.
    try {
        const QString support =
            co_await platformDirectory(QStringLiteral("getApplicationSupportDirectory"));
        const QString former = joinPath(support, QStringLiteral("Velmoria"));
        if (!QFileInfo(former).isDir())
            co_return;
        const QString formerRoot = joinPath(former, QStringLiteral("dlc/mods"));
        // getDlcModsDirectory creates the root before the move starts, which matters because the
        // move opens its target as an existing folder. A missing formerRoot moves nothing, and the
        // removal below still tries the folders above it.
        moveEntriesWithoutReplacing(formerRoot, co_await getDlcModsDirectory());
        // Each goes only when empty: what stayed keeps its folders.
        const QStringList innermostFirst{formerRoot, joinPath(former, QStringLiteral("dlc")),
                                         former};
        for (const QString& folder : innermostFirst)
            ::rmdir(QFile::encodeName(folder).constData());
    } catch (const std::exception& failure) {
        qWarning().noquote() << QStringLiteral("The DLC MODs of the former folder stay there: %1")
                                    .arg(errorText(failure));
    }
}

QCoro::Task<QString> FileService::getDlcModsPath() const
{
    co_return co_await getDlcModsDirectory();
}

QCoro::Task<QString> FileService::getExecutableDirectory() const
{
    co_return assetRoot();
}

QCoro::Task<QString> FileService::getAssetModsPath() const
{
    const QString executable = co_await getExecutableDirectory();
    co_return joinPath(executable, QStringLiteral("data/mods"));
}

// Puts exactly one "/" between the parts whether or not the base ends with one: "/a" and "/a/"
// with "b" both give "/a/b". An absolute second part wins over the base, so "/a" with "/b" gives
// "/b".
QString FileService::joinPath(const QString& base, const QString& relative)
{
    if (base.isEmpty() || QDir::isAbsolutePath(relative))
        return relative;
    if (relative.isEmpty())
        return base;
    return base.endsWith(u'/') ? base + relative : base + u'/' + relative;
}

// Takes the path from the QFile, which must have its name set and not be open yet. The open is
// done by hand so that the type can be tested and O_NONBLOCK cleared before QFile gets the
// descriptor.
void FileService::openRegularFile(QFile& file)
{
    const QString path = file.fileName();
    const auto failure = [&path](const QString& cause) {
        return VelmoriaException(QStringLiteral("Cannot open %1: %2").arg(path, cause));
    };
    // Without O_NONBLOCK the open itself would wait on a pipe; the type is known only after it.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw failure(QString::fromLocal8Bit(std::strerror(errno)));
    // A folder can be opened read-only without an error, so a successful open proves nothing about
    // the type.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw failure(QStringLiteral("not a regular file"));
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle hands the descriptor over: after a successful open it is closed with the
    // QFile, and the caller has nothing else to release.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw failure(file.errorString());
    }
}

QCoro::Task<bool> FileService::fileExists(QString path) const
{
    co_return fileExistsSync(path);
}

// Links are followed: a link to a regular file counts, a broken link does not.
bool FileService::fileExistsSync(const QString& path) const
{
    return QFileInfo(path).isFile();
}

QCoro::Task<bool> FileService::directoryExists(QString path) const
{
    co_return QFileInfo(path).isDir();
}

QCoro::Task<Json> FileService::readJsonFile(QString path) const
{
    JsonFileText file = co_await readJsonFileText(std::move(path));
    // The move is spelled out because a member of a local variable is not moved by itself on
    // return; without it the whole object would be copied.
    co_return std::move(file.object);
}

QCoro::Task<JsonFileText> FileService::readJsonFileText(QString path) const
{
    try {
        QByteArray text = readJsonText(path);
        // Parsed before the text is moved into the result; the other order would parse an emptied
        // array.
        Json object = json::parseObject(text);
        co_return JsonFileText{std::move(text), std::move(object)};
    } catch (const std::exception& error) {
        throw VelmoriaException(
            QStringLiteral("Failed to read JSON file: %1, Error: %2").arg(path, errorText(error)));
    }
}

std::optional<Json> FileService::readJsonFileSync(const QString& path) const
{
    try {
        return readJsonObject(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The "assets/" prefix is kept, so with a root of "/r" the path "assets/a.json" becomes
// "/r/assets/a.json".
QString FileService::assetFilePath(const QString& assetPath)
{
    return joinPath(assetRoot(), assetPath);
}

QCoro::Task<Json> FileService::readJsonFileFromAssets(QString assetPath) const
{
    try {
        co_return readJsonObject(assetFilePath(assetPath));
    } catch (const std::exception& error) {
        throw VelmoriaException(QStringLiteral("Failed to read JSON from assets: %1, Error: %2")
                                    .arg(assetPath, errorText(error)));
    }
}

QCoro::Task<qint64> FileService::getFileSize(QString path) const
{
    const QFileInfo info(path);
    // 0 stands for a missing file or a folder as well as for an empty file; callers that must tell
    // them apart need fileExists.
    co_return info.isFile() ? info.size() : 0;
}

QCoro::Task<> FileService::deleteDirectory(QString path) const
{
    const QFileInfo info(path);
    // A folder that is already gone counts as deleted, so repeating the call is harmless.
    if (!info.isDir())
        co_return;
    // A link to a folder is removed itself; what it points to is left alone.
    const bool removed = info.isSymLink() ? QFile::remove(path) : QDir(path).removeRecursively();
    // removeRecursively carries on past what it cannot delete, so after this failure part of the
    // content may be gone already.
    if (!removed)
        throw VelmoriaException(QStringLiteral("Cannot delete the folder %1").arg(path));
}

QCoro::Task<> FileService::deleteFile(QString path) const
{
    QFile file(path);
    // As with folders, a missing file is no failure. For a link to a file, remove takes away the
    // link and leaves its target.
    if (!QFileInfo(path).isFile())
        co_return;
    if (!file.remove())
        throw VelmoriaException(
            QStringLiteral("Cannot delete the file %1: %2").arg(path, file.errorString()));
}

} // namespace velmoria
