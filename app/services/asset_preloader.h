#pragma once

#include "l10n/app_localizations.h"
#include "models/ui_background.h"
#include "services/file_service.h"
#include "services/image_cache.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class Scheduler;

// Paths of images, sounds and fonts to warm, each list in the order found; a path may appear
// more than once.
struct AssetCollection {
    QStringList images;
    QStringList audio;
    QStringList fonts;
};

enum class AssetKind { image, audio, font };

// Warms the images, sounds and fonts of a game before play, reporting progress, and keeps the
// one file image per path that every screen shows. A path beginning with "assets/" names an
// application asset; any other path a file. Nothing here raises: a failing item is reported
// like a finished one and stays unwarmed, so the next preload tries it again.
class AssetPreloader {
public:
    // A fraction of the way, 0 to 1, and a message.
    using ProgressCallback = std::function<void(double fraction, const QString& message)>;
    // Reads a file through to its end; the bytes only warm the system's file cache.
    using FileReader = std::function<QCoro::Task<>(QString filePath)>;

    static constexpr qsizetype imageBatchSize = 10;
    static constexpr qsizetype audioBatchSize = 20;
    static constexpr std::chrono::milliseconds audioReadLimit{3000};

    // The progress messages are the texts of the table given (never null), for the preloader's
    // whole life. Without a reader, files are read in chunks, a turn of the event loop apart.
    AssetPreloader(FileService files, std::shared_ptr<const AppLocalizations> localizations,
                   ImageCache& imageCache, Scheduler& scheduler, FileReader readFile = {});
    AssetPreloader(const AssetPreloader&) = delete;
    AssetPreloader& operator=(const AssetPreloader&) = delete;

    // The images and music of the UI screens, then every application asset.
    QCoro::Task<AssetCollection> collectSystemAssets(BackgroundConfigs backgrounds) const;
    // The application assets listed in the asset manifest; nothing when it cannot be read.
    QCoro::Task<AssetCollection> collectAssetsDirectoryAssets() const;
    // Every image, sound and font file under the folder, at any depth, following no link.
    QCoro::Task<AssetCollection> collectDirectoryAssets(QString folder) const;

    // Warms images, sounds and fonts together; each finished item moves the fraction by one
    // item of the three lists together. Ends with (1.0, "Complete").
    QCoro::Task<> precacheAllWithProgress(QStringList audio, QStringList fonts, QStringList images,
                                          ProgressCallback onProgress);
    // Each reports every item with the fraction of its own list and "<kind prefix><i>/<n>)".
    QCoro::Task<> precacheImages(QStringList paths, ProgressCallback onItem);
    QCoro::Task<> precacheAudio(QStringList paths, ProgressCallback onItem);
    QCoro::Task<> precacheFonts(QStringList paths, ProgressCallback onItem);

    // The one file image of the path, made on first use; never fails, also not for a missing
    // file.
    FileImagePtr getFileImage(const QString& path);
    // Forgets what was warmed and every file image.
    void clearCache();
    // Also empties the image cache.
    QCoro::Task<> dispose();

    // By the extension of the last path component, in any letter case; a leading dot of the
    // name begins none.
    static std::optional<AssetKind> assetKind(const QString& path);

private:
    using ItemDone = std::function<void()>;

    QCoro::Task<> collectAssetsRecursive(QString folder, AssetCollection& into) const;
    QCoro::Task<> warmImage(QString path, ItemDone done);
    QCoro::Task<> warmSound(QString path, ItemDone done);
    QCoro::Task<> warmFont(QString path, ItemDone done);
    // Whether the file was read through before the audio read limit.
    QCoro::Task<bool> readWithinLimit(QString filePath);
    QCoro::Task<> readInChunks(QString filePath) const;

    // A step's text with the count of items done and the step's total.
    using StepText = QString (AppLocalizations::*)(qsizetype done, qsizetype total) const;
    ItemDone itemReporter(StepText step, qsizetype count, ProgressCallback onItem) const;

    FileService files_;
    std::shared_ptr<const AppLocalizations> localizations_;
    ImageCache& imageCache_;
    Scheduler& scheduler_;
    FileReader readFile_;
    QSet<QString> loadedImages_;
    QSet<QString> loadedAudio_;
    QSet<QString> loadedFonts_;
    QHash<QString, FileImagePtr> fileImageCache_;
};

} // namespace velmoria
