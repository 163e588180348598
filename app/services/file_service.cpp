#include "file_service.h"

#include "models/errors.h"
#include "platform/asset_root.h"
#include "platform/platform_channels.h"
#include "services/folder_moves.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace velmoria {

namespace {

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
    if (path.isEmpty())
        throw VelmoriaException(QStringLiteral("The platform gave no folder for %1").arg(method));
    co_return path;
}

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
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw cannotOpen(QStringLiteral("not a regular file"));
    if (status.st_size > json::maxTextBytes)
        throw tooLarge(status.st_size);
    // Sized by the file, not by the limit. One byte more shows a file that grew past the limit
    // meanwhile; a read that fails keeps what came before it.
    QByteArray text(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + filled, size_t(text.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    text.truncate(filled);
    return text;
}

// Reads a whole JSON object from a file, failing with the cause alone.
Json readJsonObject(const QString& path)
{
    return json::parseObject(readJsonText(path));
}

// A listed folder, kept open while subfolders of it wait to be opened relative to it.
class OpenFolder {
public:
    explicit OpenFolder(DIR* folder) : folder_(folder) {}
    ~OpenFolder() { ::closedir(folder_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    DIR* stream() const { return folder_; }
    int descriptor() const { return ::dirfd(folder_); }

private:
    DIR* folder_;
};

enum class FolderAccess { listable, absent, refused };

// Whether the game may read and search the folder, asked as QFileInfo asks it (access() with
// the real ids), so that the walk refuses exactly the folders that listDirectory refuses.
FolderAccess folderAccess(int parent, const char* name)
{
    if (::faccessat(parent, name, R_OK | X_OK, 0) == 0)
        return FolderAccess::listable;
    return errno == ENOENT || errno == ENOTDIR ? FolderAccess::absent : FolderAccess::refused;
}

// The name as a text; none when it is not UTF-8, which no path of ours can name.
std::optional<QString> decodedName(const char* name)
{
    const QByteArrayView bytes(name);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

TreeEntry::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TreeEntry::Kind::file;
    if (S_ISDIR(mode))
        return TreeEntry::Kind::folder;
    return S_ISLNK(mode) ? TreeEntry::Kind::link : TreeEntry::Kind::other;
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
    try {
        const QString support =
            co_await platformDirectory(QStringLiteral("getApplicationSupportDirectory"));
        const QString former = joinPath(support, QStringLiteral("Velmoria"));
        if (!QFileInfo(former).isDir())
            co_return;
        const QString formerRoot = joinPath(former, QStringLiteral("dlc/mods"));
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

QString FileService::joinPath(const QString& base, const QString& relative)
{
    if (base.isEmpty() || QDir::isAbsolutePath(relative))
        return relative;
    if (relative.isEmpty())
        return base;
    return base.endsWith(u'/') ? base + relative : base + u'/' + relative;
}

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
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw failure(QStringLiteral("not a regular file"));
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw failure(file.errorString());
    }
}

QCoro::Task<bool> FileService::fileExists(QString path) const
{
    co_return fileExistsSync(path);
}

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
    co_return std::move(file.object);
}

QCoro::Task<JsonFileText> FileService::readJsonFileText(QString path) const
{
    try {
        QByteArray text = readJsonText(path);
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
    co_return info.isFile() ? info.size() : 0;
}

QCoro::Task<QList<DirectoryEntry>> FileService::listDirectory(QString path) const
{
    QList<DirectoryEntry> entries;
    const QFileInfo folder(path);
    if (!folder.isDir())
        co_return entries;
    // An empty listing must mean an empty folder, not one the game may not read.
    if (!folder.isReadable() || !folder.isExecutable())
        throw VelmoriaException(QStringLiteral("Cannot list the folder %1").arg(path));
    const QFileInfoList children = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& child : children)
        entries.append(
            {joinPath(path, child.fileName()), child.isDir(), child.isFile(), child.isSymLink()});
    co_return entries;
}

QList<TreeEntry> FileService::listTreeSync(const QString& path) const
{
    QList<TreeEntry> entries;
    const QByteArray rootName = QFile::encodeName(path);
    struct stat rootStatus {};
    if (path.isEmpty() || ::stat(rootName.constData(), &rootStatus) != 0 ||
        !S_ISDIR(rootStatus.st_mode))
        return entries;

    // Each folder is opened relative to its listed parent, by name and without following a link
    // that may have taken the folder's place since the listing: one system call per folder and
    // none per entry but a size query for each regular file.
    struct Pending {
        std::shared_ptr<const OpenFolder> parent;
        QByteArray name;
        QString relativePath;
        bool undecodable = false;
    };
    std::vector<Pending> pending{{nullptr, rootName, QString(), false}};
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        const int parent = folder.parent ? folder.parent->descriptor() : AT_FDCWD;
        const auto refusal = [&] {
            return VelmoriaException(QStringLiteral("Cannot list the folder %1")
                                         .arg(joinPath(path, folder.relativePath)));
        };
        const FolderAccess access = folderAccess(parent, folder.name.constData());
        if (access == FolderAccess::absent)
            continue;
        if (access == FolderAccess::refused)
            throw refusal();
        const int descriptor =
            ::openat(parent, folder.name.constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.parent ? O_NOFOLLOW : 0));
        if (descriptor < 0) {
            // Gone or replaced since its parent was listed.
            if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
                continue;
            throw refusal();
        }
        DIR* const stream = ::fdopendir(descriptor);
        if (!stream) {
            ::close(descriptor);
            throw refusal();
        }
        const auto open = std::make_shared<const OpenFolder>(stream);
        while (const dirent* child = ::readdir(stream)) {
            const char* name = child->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            // A name that is not UTF-8 is walked all the same: its files take up room.
            const std::optional<QString> decoded = decodedName(name);
            const QString shown = decoded ? *decoded : QString::fromUtf8(name);
            TreeEntry entry{folder.relativePath.isEmpty() ? shown
                                                          : folder.relativePath + u'/' + shown};
            entry.undecodable = folder.undecodable || !decoded;
            if (child->d_type == DT_DIR) {
                entry.kind = TreeEntry::Kind::folder;
            } else if (child->d_type == DT_LNK) {
                entry.kind = TreeEntry::Kind::link;
            } else if (child->d_type == DT_REG || child->d_type == DT_UNKNOWN) {
                struct stat status {};
                // Gone meanwhile: nothing to count.
                if (::fstatat(open->descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                entry.kind = kindOf(status.st_mode);
                if (entry.kind == TreeEntry::Kind::file)
                    entry.size = status.st_size;
            }
            if (entry.kind == TreeEntry::Kind::folder)
                pending.push_back({open, QByteArray(name), entry.relativePath, entry.undecodable});
            entries.append(std::move(entry));
        }
    }
    return entries;
}

QCoro::Task<QList<DirectoryEntry>> FileService::listSubdirectories(QString path) const
{
    QList<DirectoryEntry> folders;
    for (const DirectoryEntry& entry : co_await listDirectory(path))
        if (entry.isDirectory)
            folders.append(entry);
    co_return folders;
}

QCoro::Task<QList<UndecodableEntry>> FileService::listUndecodableEntries(QString path) const
{
    QList<UndecodableEntry> entries;
    const auto close = [](DIR* open) { ::closedir(open); };
    const std::unique_ptr<DIR, decltype(close)> folder(
        ::opendir(QFile::encodeName(path).constData()), close);
    if (!folder)
        co_return entries;
    while (const dirent* child = ::readdir(folder.get())) {
        const QByteArray name(child->d_name);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8.decode(name);
        if (!utf8.hasError())
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder.get()), child->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.append({name, S_ISDIR(status.st_mode), S_ISLNK(status.st_mode)});
    }
    co_return entries;
}

QCoro::Task<> FileService::deleteDirectory(QString path) const
{
    const QFileInfo info(path);
    if (!info.isDir())
        co_return;
    // A link to a folder is removed itself; what it points to is left alone.
    const bool removed = info.isSymLink() ? QFile::remove(path) : QDir(path).removeRecursively();
    if (!removed)
        throw VelmoriaException(QStringLiteral("Cannot delete the folder %1").arg(path));
}

QCoro::Task<> FileService::deleteFile(QString path) const
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        co_return;
    if (!file.remove())
        throw VelmoriaException(
            QStringLiteral("Cannot delete the file %1: %2").arg(path, file.errorString()));
}

} // namespace velmoria
