/*
 * Checks an image cache that decodes a file or asset on first request, serves it from memory
 * afterwards and drops the least recently used image once a byte or count bound is passed. Failed
 * decodes are not remembered, so a later request tries again. Images are written into a temporary
 * folder, and the cache is then judged through its count, its byte total and the data of the
 * images it returns.
 */
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "platform/asset_root.h"
#include "services/image_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmoria {
namespace {

class ImageCacheTest : public testing::Test {
protected:
    // A 10 x 10 image file; all of them decode to the same number of bytes.
    QString writeImage(const QString& relativePath, Qt::GlobalColor color = Qt::red) const
    {
        const QString path = folder.path() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(color);
        image.save(path);
        return path;
    }

    // Measured on a decoded file and not computed from the 10 x 10 size, because the reader
    // chooses the pixel format and with it the bytes per pixel.
    qint64 imageBytes() const { return QImage(writeImage("measure.png")).sizeInBytes(); }

    QTemporaryDir folder;
};

TEST_F(ImageCacheTest, DecodesFilesAndAssetsOnceAndKeepsThem)
{
    const QString previousRoot = assetRoot();
    setAssetRoot(folder.path());
    const QString file = writeImage("photo.png", Qt::blue);
    writeImage("assets/backgrounds/home.png", Qt::green);
    ImageCache cache;

    const QImage fromFile = cache.image(file);
    const QImage fromAsset = cache.image("assets/backgrounds/home.png");
    setAssetRoot(previousRoot);

    EXPECT_EQ(fromFile.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(fromAsset.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(cache.contains(file));
    EXPECT_TRUE(cache.contains("assets/backgrounds/home.png"));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.totalBytes(), fromFile.sizeInBytes() + fromAsset.sizeInBytes());

    // Served from memory: the file is gone, the kept image is the same data.
    QFile::remove(file);
    // Copies of a QImage share data and cacheKey, while a fresh decode would get another key.
    EXPECT_EQ(cache.image(file).cacheKey(), fromFile.cacheKey());
}

TEST_F(ImageCacheTest, ImagesThatCannotBeDecodedAreTriedAgainLater)
{
    ImageCache cache;
    const QString path = folder.path() + "/later.png";
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();

    EXPECT_TRUE(cache.image(path).isNull());
    EXPECT_TRUE(cache.image(folder.path() + "/missing.png").isNull());
    // Neither null result takes a slot, which is what lets the repaired file load below.
    EXPECT_EQ(cache.count(), 0);

    QFile::remove(path);
    writeImage("later.png");
    EXPECT_FALSE(cache.image(path).isNull());
    EXPECT_TRUE(cache.contains(path));
}

TEST_F(ImageCacheTest, ANamedPipeInAnImagesPlaceGivesNoImageWithoutWaiting)
{
    ImageCache cache;
    const QString pipe = folder.path() + "/portrait.png";
    ASSERT_TRUE(test::makeNamedPipe(pipe));
    // Reading a pipe that has no writer would block, so the test also asks whether the watchdog
    // fired.
    const test::PipeWatchdog watchdog({pipe});

    EXPECT_TRUE(cache.image(pipe).isNull());
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(cache.count(), 0);
}

TEST_F(ImageCacheTest, LeastRecentlyUsedImageGoesFirstWhenEitherBoundIsPassed)
{
    const qint64 bytes = imageBytes();
    const QString a = writeImage("a.png"), b = writeImage("b.png"), c = writeImage("c.png");
    // Each case leaves the other bound at its default, so one bound at a time does the evicting.
    // The byte bound is two and a half images: at 400 bytes each it would be 1000, so two fit
    // (800) and a third does not (1200).
    const struct {
        const char* label;
        qint64 maximumBytes;
        qsizetype maximumCount;
    } bounds[] = {
        {"count", ImageCache::defaultMaximumBytes, 2},
        {"bytes", bytes * 5 / 2, ImageCache::defaultMaximumCount},
    };
    for (const auto& bound : bounds) {
        SCOPED_TRACE(bound.label);
        ImageCache cache(bound.maximumBytes, bound.maximumCount);
        cache.image(a);
        cache.image(b);
        // The order of use is now b, a, c once c is loaded. Evicting by age of insertion would
        // drop a instead.
        cache.image(a); // a is now used more recently than b
        cache.image(c);

        EXPECT_TRUE(cache.contains(a));
        EXPECT_FALSE(cache.contains(b));
        EXPECT_TRUE(cache.contains(c));
        EXPECT_EQ(cache.count(), 2);
        EXPECT_EQ(cache.totalBytes(), 2 * bytes);
    }
}

TEST_F(ImageCacheTest, ImageLargerThanTheWholeBoundIsHandedOutButNotKept)
{
    const QString kept = writeImage("kept.png");
    // One byte short of a single image, so even an empty cache has no room for it.
    ImageCache cache(imageBytes() - 1);
    EXPECT_FALSE(cache.image(kept).isNull());
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
}

TEST_F(ImageCacheTest, ClearingKeepsImagesAlreadyHandedOut)
{
    ImageCache cache;
    const QImage held = cache.image(writeImage("held.png", Qt::yellow));
    // Drops the cache's own reference; the shared pixel data lives on in `held`.
    cache.clear();

    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_EQ(held.pixelColor(5, 5), QColor(Qt::yellow));
}

} // namespace
} // namespace velmoria
