#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <memory>

namespace velmoria {

// The decoded images the screens draw from, by path: a path beginning with "assets/" names an
// application asset, any other path a file. Bounded by the bytes of its images and by their
// number; when either bound is passed the least recently used image goes first.
class ImageCache {
public:
    static constexpr qint64 defaultMaximumBytes = qint64(1024) * 1024 * 1024;
    static constexpr qsizetype defaultMaximumCount = 5000;

    explicit ImageCache(qint64 maximumBytes = defaultMaximumBytes,
                        qsizetype maximumCount = defaultMaximumCount);

    // The image at the path, decoded on first use and kept while the bounds allow. A null image
    // when nothing can be decoded there; that is not kept, so a later call tries again. An image
    // larger than the byte bound on its own is handed out but not kept.
    QImage image(const QString& path);
    bool contains(const QString& path) const { return entries_.contains(path); }

    // Drops every kept image; images already handed out stay valid with their holders.
    void clear();

    qsizetype count() const { return entries_.size(); }
    qint64 totalBytes() const { return totalBytes_; }

private:
    struct Entry {
        QImage image;
        std::list<QString>::iterator use;
    };

    void keep(const QString& path, const QImage& image);

    qint64 maximumBytes_;
    qsizetype maximumCount_;
    qint64 totalBytes_ = 0;
    QHash<QString, Entry> entries_;
    // Most recently used first.
    std::list<QString> uses_;
};

// An image of the file system as the screens show it: one object per path, shared by every
// screen that shows the path. Making one reads nothing; the image is decoded through the cache
// when first drawn, so a missing file shows only then.
class FileImage {
public:
    explicit FileImage(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    QImage image(ImageCache& cache) const { return cache.image(path_); }

private:
    QString path_;
};

using FileImagePtr = std::shared_ptr<const FileImage>;

} // namespace velmoria
