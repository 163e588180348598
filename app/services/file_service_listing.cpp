// The listings of FileService: a folder's entries, a whole tree walked without following links,
// and the names that are not UTF-8.
#include "file_service.h"

#include "models/errors.h"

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

} // namespace velmoria
