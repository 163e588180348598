/*
 * Moves the entries of one folder into another by renaming and leaves in place what would collide.
 * Both folders are opened once, the names are collected in full, and each is then renamed relative
 * to the two descriptors. The helpers report through errno, which the public function turns into a
 * log line for each entry that stays.
 */
#include "folder_moves.h"

#include <QDebug>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace velmoria {

namespace {

// Owns one descriptor and closes it at the end of the scope. It accepts the negative result of a
// failed open, which callers test through get(); copying is barred because two owners would close
// the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The names in the folder, read before any is moved: a folder renamed from while it is being
// read may list an entry twice or not at all.
std::vector<QByteArray> entryNames(int folder)
{
    std::vector<QByteArray> names;
    // closedir also closes the descriptor its stream was made from. The duplicate is given up to
    // that, and the caller's own stays open for the renames.
    const int listed = ::dup(folder);
    if (listed < 0)
        return names;
    DIR* const stream = ::fdopendir(listed);
    if (!stream) {
        ::close(listed);
        return names;
    }
    while (const dirent* child = ::readdir(stream))
        if (std::strcmp(child->d_name, ".") != 0 && std::strcmp(child->d_name, "..") != 0)
            names.emplace_back(child->d_name);
    ::closedir(stream);
    return names;
}

// Renames without ever replacing what the target folder holds. A file system that cannot
// refuse to replace in the rename itself is asked first.
bool renameWithoutReplacing(int from, const char* name, int into)
{
    if (::renameat2(from, name, into, name, RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is the answer of a file system that does not know the flag. Other errors, a taken
    // name among them, go back to the caller in errno.
    if (errno != EINVAL)
        return false;
    struct stat status {};
    // Not following links makes a broken link count as a holder of the name too.
    if (::fstatat(into, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        // The query succeeded and so set no error; the caller picks its log message by this value.
        errno = EEXIST;
        return false;
    }
    return ::renameat(from, name, into, name) == 0;
}

} // namespace

void moveEntriesWithoutReplacing(const QString& from, const QString& into)
{
    const Descriptor source(
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (source.get() < 0)
        return;
    const Descriptor target(
        ::open(QFile::encodeName(into).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (target.get() < 0) {
        qWarning().noquote() << QStringLiteral("Cannot move the entries of %1 into %2: %3")
                                    .arg(from, into, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // One entry that cannot be moved does not stop the rest. Renames use the raw bytes of the
    // name, and decoding serves the log alone.
    for (const QByteArray& name : entryNames(source.get())) {
        if (renameWithoutReplacing(source.get(), name.constData(), target.get()))
            continue;
        const QString path = from + u'/' + QFile::decodeName(name);
        if (errno == EEXIST || errno == ENOTEMPTY)
            qWarning().noquote() << QStringLiteral(
                                        "%1 stays where it is: %2 holds one of that name already")
                                        .arg(path, into);
        else
            qWarning().noquote() << QStringLiteral("%1 stays where it is: %2")
                                        .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

} // namespace velmoria
