#include "zip_archive.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace velmoria {

namespace {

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

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(QByteArray data) : data_(std::move(data))
{
    if (data_.size() > maxArchiveBytes)
        tooLarge(QStringLiteral("Archive"), data_.size(), maxArchiveBytes);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data_.constData(), data_.size(), 0, &error);
    if (source)
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) {
        if (source)
            zip_source_free(source);
        const QString cause = describe(&error);
        zip_error_fini(&error);
        throw ZipArchiveError(
            QStringLiteral("Cannot open the archive: %1").arg(cause).toStdString());
    }
    zip_error_fini(&error);

    try {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        quint64 declared = 0;
        for (zip_int64_t index = 0; index < count; ++index) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) != 0 ||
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
            entries_.append({name, name.endsWith(u'/'), stat.size, zip_uint64_t(index)});
        }
    } catch (...) {
        zip_discard(archive_);
        throw;
    }
}

ZipArchive ZipArchive::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZipArchiveError(
            QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()).toStdString());
    if (file.size() > maxArchiveBytes)
        tooLarge(QStringLiteral("Archive"), file.size(), maxArchiveBytes);
    // The constructor checks the size again, in case the file grew meanwhile.
    return ZipArchive(file.readAll());
}

ZipArchive::~ZipArchive()
{
    zip_discard(archive_);
}

QByteArray ZipArchive::read(const ZipEntry& entry) const
{
    const auto fail = [&entry](const QString& cause) {
        return ZipArchiveError(QStringLiteral("Cannot read %1 from the archive: %2")
                                   .arg(entry.name, cause)
                                   .toStdString());
    };
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, entry.index, 0));
    if (!file)
        throw fail(describe(zip_get_error(archive_)));

    QByteArray content(qsizetype(entry.size), Qt::Uninitialized);
    quint64 done = 0;
    while (done < entry.size) {
        const zip_int64_t got = zip_fread(file.get(), content.data() + done, entry.size - done);
        if (got < 0)
            throw fail(describe(zip_file_get_error(file.get())));
        if (got == 0)
            throw fail(QStringLiteral("the entry is shorter than it declares"));
        done += quint64(got);
    }
    // Reading on to the end lets libzip check the checksum, and finds an entry that holds more
    // than it declares.
    char extra = 0;
    const zip_int64_t more = zip_fread(file.get(), &extra, 1);
    if (more < 0)
        throw fail(describe(zip_file_get_error(file.get())));
    if (more > 0)
        throw fail(QStringLiteral("the entry is longer than it declares"));
    return content;
}

} // namespace velmoria
