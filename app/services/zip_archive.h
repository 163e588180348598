#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <stdexcept>

struct zip;

namespace velmoria {

// Archive data the reader cannot decode, an entry that cannot be read, or a write of its
// content that fails.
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

// More inflated content than the byte budget handed to ZipArchive::extract allows.
class ZipBudgetExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ZipEntry {
    // As the archive names it, decoded to text; a folder's name ends with "/".
    QString name;
    // The name's bytes as the central directory stores them. The decoded name cannot show every
    // byte: libzip turns a NUL into a space and reads a control byte as a CP437 glyph.
    QByteArray rawName;
    bool isDirectory = false;
    // The uncompressed size the archive declares.
    quint64 size = 0;
    quint64 index = 0;
};

// A ZIP archive file, read in place: neither the archive nor an entry is ever held whole in
// memory. The archive's size and the sum of the uncompressed sizes its entries declare are
// capped, so a hostile archive costs a clear error, not the machine; what an entry really
// inflates to is counted against a budget while it is written out.
class ZipArchive {
public:
    static constexpr qint64 maxArchiveBytes = qint64(2) * 1024 * 1024 * 1024;
    static constexpr quint64 maxUncompressedBytes = quint64(2) * 1024 * 1024 * 1024;

    // Only a regular file is opened (a pipe would block the open). Throws ZipArchiveTooLarge or
    // ZipArchiveError, the latter also when libzip's reading of the names disagrees with the
    // central directory's own bytes.
    explicit ZipArchive(const QString& path);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // In archive order.
    const QList<ZipEntry>& entries() const { return entries_; }
    // Writes the entry's content to `to` piece by piece. Each piece is taken from `budget`
    // before it is written: ZipBudgetExceeded comes at the first byte over it, with no byte over
    // it written. Throws ZipArchiveError when the entry cannot be read, fails its checksum, holds
    // other than it declares, or cannot be written.
    void extract(const ZipEntry& entry, QIODevice& to, quint64& budget) const;

private:
    zip* archive_ = nullptr;
    QList<ZipEntry> entries_;
};

} // namespace velmoria
