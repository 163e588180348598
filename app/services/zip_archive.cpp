#include "zip_archive.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoria {

namespace {

// What one read of an entry asks libzip for: small enough to keep memory flat, large enough
// to keep the calls few.
constexpr quint64 pieceBytes = 64 * 1024;

QString describe(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

[[noreturn]] void tooLarge(const QString& what, quint64 bytes, quint64 limit)
{
    throw ZipArchiveTooLarge(QStringLiteral("%1 of %2 bytes exceeds the limit of %3 bytes")
                                 .arg(what)
                                 .arg(bytes)
                                 .arg(limit)
                                 .toStdString());
}

[[noreturn]] void unreadable(const QString& cause)
{
    throw ZipArchiveError(QStringLiteral("Cannot open the archive: %1").arg(cause).toStdString());
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Up to `length` bytes from `offset` on; fewer at the end of the file or on a failed read.
QByteArray readAt(int fd, quint64 offset, qsizetype length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, size_t(length - done), off_t(offset + quint64(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

quint64 little(const QByteArray& bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int byte = width - 1; byte >= 0; --byte)
        value = (value << 8) | quint8(bytes[at + byte]);
    return value;
}

struct Directory {
    quint64 offset = 0;
    quint64 count = 0;
};

// The central directory that the end record at `end` points to, through the ZIP64 records
// where they are present.
std::optional<Directory> directoryOf(int fd, quint64 end)
{
    const QByteArray record = readAt(fd, end, 22);
    if (record.size() < 22)
        return std::nullopt;
    Directory directory{little(record, 16, 4), little(record, 10, 2)};
    if (end < 20)
        return directory;
    const QByteArray locator = readAt(fd, end - 20, 20);
    if (!locator.startsWith(QByteArrayView("PK\x06\x07", 4)))
        return directory;
    const QByteArray record64 = readAt(fd, little(locator, 8, 8), 56);
    if (record64.size() < 56 || !record64.startsWith(QByteArrayView("PK\x06\x06", 4)))
        return std::nullopt;
    return Directory{little(record64, 48, 8), little(record64, 32, 8)};
}

// Whether the central directory at `directory` names exactly `names` (libzip's raw reading,
// where a NUL became a space); if so, its own bytes go into `raw`.
bool directoryAgrees(int fd, Directory directory, const QList<QByteArray>& names,
                     QList<QByteArray>& raw)
{
    if (directory.count != quint64(names.size()))
        return false;
    QList<QByteArray> found;
    quint64 at = directory.offset;
    for (const QByteArray& name : names) {
        const QByteArray header = readAt(fd, at, 46);
        if (header.size() < 46 || !header.startsWith(QByteArrayView("PK\x01\x02", 4)))
            return false;
        const auto nameLength = qsizetype(little(header, 28, 2));
        QByteArray own = readAt(fd, at + 46, nameLength);
        if (own.size() != nameLength || QByteArray(own).replace('\0', ' ') != name)
            return false;
        found.append(std::move(own));
        at += 46 + quint64(nameLength) + little(header, 30, 2) + little(header, 32, 2);
    }
    raw = std::move(found);
    return true;
}

// The central directory's own name bytes, from the end record that agrees with libzip's
// reading; nothing when none does. The end record lies in the last 64 KiB and 22 bytes, the
// longest comment and the record itself.
std::optional<QList<QByteArray>> rawNames(int fd, quint64 fileSize, const QList<QByteArray>& names)
{
    const quint64 tailSize = std::min<quint64>(fileSize, 22 + 0xFFFF);
    const quint64 tailStart = fileSize - tailSize;
    const QByteArray tail = readAt(fd, tailStart, qsizetype(tailSize));
    const QByteArrayView signature("PK\x05\x06", 4);
    for (qsizetype at = tail.lastIndexOf(signature); at >= 0;
         at = at > 0 ? tail.lastIndexOf(signature, at - 1) : -1) {
        QList<QByteArray> raw;
        const std::optional<Directory> directory = directoryOf(fd, tailStart + quint64(at));
        if (directory && directoryAgrees(fd, *directory, names, raw))
            return raw;
    }
    return std::nullopt;
}

} // namespace

ZipArchive::ZipArchive(const QString& path)
{
    // Without O_NONBLOCK the open of a named pipe would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ZipArchiveError(QStringLiteral("Cannot open %1: %2")
                                  .arg(path, QString::fromLocal8Bit(strerror(errno)))
                                  .toStdString());
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw ZipArchiveError(QStringLiteral("%1 is not a regular file").arg(path).toStdString());
    }
    if (status.st_size > maxArchiveBytes) {
        ::close(fd);
        tooLarge(QStringLiteral("Archive"), quint64(status.st_size), maxArchiveBytes);
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        unreadable(QString::fromLocal8Bit(strerror(errno)));
    }

    zip_error_t error;
    zip_error_init(&error);
    // The source owns the file from here on and closes it.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (!source)
        std::fclose(file);
    else
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) {
        if (source)
            zip_source_free(source);
        const QString cause = describe(&error);
        zip_error_fini(&error);
        unreadable(cause);
    }
    zip_error_fini(&error);

    try {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        quint64 declared = 0;
        QList<QByteArray> names;
        for (zip_int64_t index = 0; index < count; ++index) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            const char* raw = zip_get_name(archive_, zip_uint64_t(index), ZIP_FL_ENC_RAW);
            if (!raw || zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
                throw ZipArchiveError(QStringLiteral("Cannot read entry %1 of the archive: %2")
                                          .arg(index)
                                          .arg(describe(zip_get_error(archive_)))
                                          .toStdString());
            // Summed against the cap step by step, so huge declared sizes cannot overflow.
            if (stat.size > maxUncompressedBytes - declared)
                tooLarge(QStringLiteral("Archive content"), declared + stat.size,
                         maxUncompressedBytes);
            declared += stat.size;
            const QString name = QString::fromUtf8(stat.name);
            names.append(QByteArray(raw));
            entries_.append({name, {}, name.endsWith(u'/'), stat.size, zip_uint64_t(index)});
        }
        const std::optional<QList<QByteArray>> raw =
            rawNames(fileno(file), quint64(status.st_size), names);
        if (!raw)
            unreadable(QStringLiteral("its central directory does not read the same twice"));
        for (qsizetype index = 0; index < entries_.size(); ++index)
            entries_[index].rawName = raw->at(index);
    } catch (...) {
        zip_discard(archive_);
        throw;
    }
}

ZipArchive::~ZipArchive()
{
    zip_discard(archive_);
}

void ZipArchive::extract(const ZipEntry& entry, QIODevice& to, quint64& budget) const
{
    const auto fail = [&entry](const QString& cause) {
        return ZipArchiveError(QStringLiteral("Cannot read %1 from the archive: %2")
                                   .arg(entry.name, cause)
                                   .toStdString());
    };
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, entry.index, 0));
    if (!file)
        throw fail(describe(zip_get_error(archive_)));

    QByteArray piece(qsizetype(pieceBytes), Qt::Uninitialized);
    quint64 done = 0;
    // Read on to the end, past the declared size: libzip checks the checksum there, and an
    // entry that holds more than it declares shows.
    for (;;) {
        // One byte more than the budget has left, so that a piece over it is seen before any
        // of it is written.
        const quint64 wanted = std::min(pieceBytes, budget + 1);
        const zip_int64_t got = zip_fread(file.get(), piece.data(), wanted);
        if (got < 0)
            throw fail(describe(zip_file_get_error(file.get())));
        if (got == 0)
            break;
        if (quint64(got) > budget)
            throw ZipBudgetExceeded(
                QStringLiteral("%1 inflates past the byte budget").arg(entry.name).toStdString());
        done += quint64(got);
        if (done > entry.size)
            throw fail(QStringLiteral("the entry is longer than it declares"));
        budget -= quint64(got);
        if (to.write(piece.constData(), got) != got)
            throw ZipArchiveError(QStringLiteral("Cannot write %1: %2")
                                      .arg(entry.name, to.errorString())
                                      .toStdString());
    }
    if (done < entry.size)
        throw fail(QStringLiteral("the entry is shorter than it declares"));
}

} // namespace velmoria
