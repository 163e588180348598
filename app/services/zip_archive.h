#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

struct zip;

namespace velmoria {

// Archive data the reader cannot decode, or an entry that cannot be read.
class ZipArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An archive, or the content its entries declare, larger than the reader takes. Raised before
// anything is inflated.
class ZipArchiveTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ZipEntry {
    // As the archive names it, in UTF-8; a folder's name ends with "/".
    QString name;
    bool isDirectory = false;
    // The uncompressed size the archive declares.
    quint64 size = 0;
    quint64 index = 0;
};

// A ZIP archive read whole into memory. Both the archive and the sum of the uncompressed sizes
// its entries declare are capped, so a hostile archive costs a clear error, not the memory of
// the machine; an entry that inflates to more than it declares fails when read.
class ZipArchive {
public:
    static constexpr qint64 maxArchiveBytes = qint64(2) * 1024 * 1024 * 1024;
    static constexpr quint64 maxUncompressedBytes = quint64(2) * 1024 * 1024 * 1024;

    // Throws ZipArchiveTooLarge or ZipArchiveError.
    explicit ZipArchive(QByteArray data);
    // Reads the file whole after checking its size against the cap.
    static ZipArchive readFile(const QString& path);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // In archive order.
    const QList<ZipEntry>& entries() const { return entries_; }
    // The entry's whole content; throws ZipArchiveError.
    QByteArray read(const ZipEntry& entry) const;

private:
    // libzip reads from this buffer for as long as the archive is open.
    QByteArray data_;
    zip* archive_ = nullptr;
    QList<ZipEntry> entries_;
};

} // namespace velmoria
