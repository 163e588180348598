/*
 * Looks images up by path and, on a miss, decodes the file and keeps the result within two bounds.
 * The hash finds an entry, the list holds the order of use, and both must change together with the
 * byte total.
 */
#include "image_cache.h"

#include "services/file_service.h"

#include <QFile>
#include <QImageReader>

namespace velmoria {

ImageCache::ImageCache(qint64 maximumBytes, qsizetype maximumCount)
    : maximumBytes_(maximumBytes), maximumCount_(maximumCount)
{
}

QImage ImageCache::image(const QString& path)
{
    if (const auto found = entries_.find(path); found != entries_.end()) {
        // Splicing relinks the node without invalidating iterators, so the entry's stored position
        // stays right.
        uses_.splice(uses_.begin(), uses_, found->use);
        return found->image;
    }
    const QString file =
        path.startsWith(QStringLiteral("assets/")) ? FileService::assetFilePath(path) : path;
    // Only a regular file: a named pipe in its place would keep the decoding thread waiting.
    QFile source(file);
    QImage decoded;
    try {
        FileService::openRegularFile(source);
        decoded = QImageReader(&source).read();
    } catch (const std::exception&) {
        return decoded;
    }
    if (!decoded.isNull())
        keep(path, decoded);
    return decoded;
}

void ImageCache::clear()
{
    entries_.clear();
    uses_.clear();
    totalBytes_ = 0;
}

void ImageCache::keep(const QString& path, const QImage& image)
{
    const qint64 bytes = image.sizeInBytes();
    if (bytes > maximumBytes_ || maximumCount_ < 1)
        return;
    // With a bound of 100 bytes, 90 held and 30 coming, images go until at most 70 remain.
    while (!uses_.empty() &&
           (entries_.size() >= maximumCount_ || totalBytes_ + bytes > maximumBytes_)) {
        const auto oldest = entries_.find(uses_.back());
        totalBytes_ -= oldest->image.sizeInBytes();
        entries_.erase(oldest);
        uses_.pop_back();
    }
    uses_.push_front(path);
    entries_.insert(path, {image, uses_.begin()});
    totalBytes_ += bytes;
}

} // namespace velmoria
