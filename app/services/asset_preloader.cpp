/*
 * Gathers the paths of images, sounds and fonts and loads them ahead of use while reporting
 * progress. The collect methods sort paths by kind into an AssetCollection;
 * precacheAllWithProgress() takes such lists and runs the three kinds side by side, each handing
 * its items to a warm method. Sets of loaded paths, shared by all passes until clearCache(), let a
 * later pass skip what is done. A load that fails is swallowed and still counted, so the progress
 * reaches its total, but it stays out of the set and is tried again next time.
 */
#include "asset_preloader.h"

#include "async/completion.h"
#include "async/run_detached.h"
#include "async/scheduler.h"
#include "models/errors.h"

#include <QFile>

#include <exception>
#include <vector>

namespace velmoria {

namespace {

const QString assetPrefix = QStringLiteral("assets/");
const QString assetManifest = QStringLiteral("assets/AssetManifest.json");
// Upper bound for one read between two scheduler turns: a 10 MiB file takes three reads of 4, 4
// and 2 MiB.
constexpr qint64 readChunkBytes = 4 * 1024 * 1024;

// The prefix decides how a path is loaded: with it, as an application asset; without it, as a
// plain file on disk, which fonts do not support.
bool isAssetPath(const QString& path)
{
    return path.startsWith(assetPrefix);
}

void sortInto(AssetCollection& collection, const QString& path)
{
    // A file of no known kind is dropped here, so it never enters the progress total.
    const std::optional<AssetKind> kind = AssetPreloader::assetKind(path);
    if (!kind)
        return;
    switch (*kind) {
    case AssetKind::image:
        collection.images.append(path);
        break;
    case AssetKind::audio:
        collection.audio.append(path);
        break;
    case AssetKind::font:
        collection.fonts.append(path);
        break;
    }
}

void append(AssetCollection& collection, const AssetCollection& more)
{
    collection.images += more.images;
    collection.audio += more.audio;
    collection.fonts += more.fonts;
}

// Waits for every task, then raises the first failure among them, so that no task outlives
// the frame whose state it shares.
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr firstFailure;
    // QCoro tasks start when they are called, so these are already running side by side; awaiting
    // them in order only collects the results.
    for (QCoro::Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

// Settles the race with whether the read finished; the time limit settles it with false, and
// only the first to settle counts.
QCoro::Task<> settleWhenRead(QCoro::Task<> read, Completion<bool> finishedInTime)
{
    // Stays false when the read throws, so a failed read settles the race at once instead of
    // leaving the waiter to the time limit.
    bool finished = false;
    try {
        co_await read;
        finished = true;
    } catch (...) {
    }
    finishedInTime.complete(finished);
}

} // namespace

AssetPreloader::AssetPreloader(FileService files,
                               std::shared_ptr<const AppLocalizations> localizations,
                               ImageCache& imageCache, Scheduler& scheduler, FileReader readFile)
    : files_(files), localizations_(std::move(localizations)), imageCache_(imageCache),
      scheduler_(scheduler), readFile_(std::move(readFile))
{
    // The default reader captures this, so the preloader has to stay at its address and outlive
    // every read still running.
    if (!readFile_)
        readFile_ = [this](QString filePath) { return readInChunks(std::move(filePath)); };
}

std::optional<AssetKind> AssetPreloader::assetKind(const QString& path)
{
    // Only the last path segment is examined, so a dot in a folder name is not taken for an
    // extension. Without a slash lastIndexOf() gives -1 and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name such as ".png" has its dot at 0 and counts as having no extension.
    if (dot <= 0)
        return std::nullopt;
    // "assets/bg/Night.PNG" becomes ".png" and is found as an image; the keys below must therefore
    // be lower case and keep their dot.
    const QString extension = name.mid(dot).toLower();
    static const QHash<QString, AssetKind> kinds{
        {QStringLiteral(".png"), AssetKind::image},  {QStringLiteral(".jpg"), AssetKind::image},
        {QStringLiteral(".jpeg"), AssetKind::image}, {QStringLiteral(".gif"), AssetKind::image},
        {QStringLiteral(".webp"), AssetKind::image}, {QStringLiteral(".bmp"), AssetKind::image},
        {QStringLiteral(".mp3"), AssetKind::audio},  {QStringLiteral(".ogg"), AssetKind::audio},
        {QStringLiteral(".wav"), AssetKind::audio},  {QStringLiteral(".m4a"), AssetKind::audio},
        {QStringLiteral(".aac"), AssetKind::audio},  {QStringLiteral(".ttf"), AssetKind::font},
        {QStringLiteral(".otf"), AssetKind::font},
    };
    const auto found = kinds.constFind(extension);
    return found == kinds.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<AssetCollection>
AssetPreloader::collectSystemAssets(BackgroundConfigs backgrounds) const
{
    AssetCollection collection;
    // Configured paths go in by their role, without a look at their extension. One that the
    // manifest names too is listed twice and counts twice in the total.
    for (const auto& [key, screen] : backgrounds.uiBackgrounds) {
        collection.images.append(screen.background.image);
        if (screen.background.seasonVariants)
            for (const auto& [season, image] : *screen.background.seasonVariants)
                collection.images.append(image);
        if (screen.logo && screen.logo->image)
            collection.images.append(*screen.logo->image);
        if (screen.audio && screen.audio->bgm)
            collection.audio.append(*screen.audio->bgm);
    }
    append(collection, co_await collectAssetsDirectoryAssets());
    co_return collection;
}

QCoro::Task<AssetCollection> AssetPreloader::collectAssetsDirectoryAssets() const
{
    AssetCollection collection;
    try {
        const Json manifest = co_await files_.readJsonFileFromAssets(assetManifest);
        // Only the manifest's keys are used; they are the asset paths.
        for (const auto& [path, sources] : manifest.items()) {
            const QString assetPath = QString::fromStdString(path);
            if (isAssetPath(assetPath))
                sortInto(collection, assetPath);
        }
    } catch (...) {
        // Without a readable manifest there are no application assets to warm.
    }
    co_return collection;
}

QCoro::Task<AssetCollection> AssetPreloader::collectDirectoryAssets(QString folder) const
{
    AssetCollection collection;
    if (!co_await files_.directoryExists(folder))
        co_return collection;
    co_await collectAssetsRecursive(folder, collection);
    co_return collection;
}

// The caller's collection is filled through a reference across suspensions, which holds because
// each caller awaits the walk before its own frame ends. Files sorted in before a failure stay in.
QCoro::Task<> AssetPreloader::collectAssetsRecursive(QString folder, AssetCollection& into) const
{
    try {
        for (const DirectoryEntry& entry : co_await files_.listDirectory(folder)) {
            // Links are not followed: what they point to may lie outside the MOD, or loop.
            if (entry.isSymLink)
                continue;
            if (entry.isFile)
                sortInto(into, entry.path);
            else if (entry.isDirectory)
                co_await collectAssetsRecursive(entry.path, into);
        }
    } catch (...) {
        // A folder that cannot be listed ends its own walk; the rest goes on.
    }
}

QCoro::Task<> AssetPreloader::precacheAllWithProgress(QStringList audio, QStringList fonts,
                                                      QStringList images,
                                                      ProgressCallback onProgress)
{
    const qsizetype total = images.size() + audio.size() + fonts.size();
    // Nothing to load skips the division by total and goes straight to the closing report of 1.0.
    if (total != 0) {
        qsizetype done = 0;
        // Replaces each kind's own fraction by one over all kinds: with 6 images, 3 sounds and 1
        // font, the fourth item to finish reports 0.4 whatever its kind. The captured references
        // stay valid because awaitAll() waits for all three loads within this block.
        const ProgressCallback report = [&done, total, &onProgress](double,
                                                                    const QString& message) {
            ++done;
            onProgress(double(done) / double(total), message);
        };
        std::vector<QCoro::Task<>> loads;
        loads.push_back(precacheImages(images, report));
        loads.push_back(precacheAudio(audio, report));
        loads.push_back(precacheFonts(fonts, report));
        co_await awaitAll(std::move(loads));
    }
    onProgress(1.0, localizations_->preloadComplete());
}

QCoro::Task<> AssetPreloader::precacheImages(QStringList paths, ProgressCallback onItem)
{
    const ItemDone done =
        itemReporter(&AppLocalizations::loadingImages, paths.size(), std::move(onItem));
    // A batch starts only when the one before has finished, which bounds the loads in flight;
    // mid() shortens the last batch to what is left.
    for (qsizetype start = 0; start < paths.size(); start += imageBatchSize) {
        std::vector<QCoro::Task<>> batch;
        // The temporary list dies with this loop while the tasks may still be suspended, so
        // warmImage() takes its path by value.
        for (const QString& path : paths.mid(start, imageBatchSize))
            batch.push_back(warmImage(path, done));
        co_await awaitAll(std::move(batch));
    }
}

QCoro::Task<> AssetPreloader::precacheAudio(QStringList paths, ProgressCallback onItem)
{
    const ItemDone done =
        itemReporter(&AppLocalizations::loadingAudio, paths.size(), std::move(onItem));
    for (qsizetype start = 0; start < paths.size(); start += audioBatchSize) {
        std::vector<QCoro::Task<>> batch;
        for (const QString& path : paths.mid(start, audioBatchSize))
            batch.push_back(warmSound(path, done));
        co_await awaitAll(std::move(batch));
    }
}

QCoro::Task<> AssetPreloader::precacheFonts(QStringList paths, ProgressCallback onItem)
{
    const ItemDone done =
        itemReporter(&AppLocalizations::loadingFonts, paths.size(), std::move(onItem));
    // Fonts are not batched: all of them start at once.
    std::vector<QCoro::Task<>> all;
    for (const QString& path : paths)
        all.push_back(warmFont(path, done));
    co_await awaitAll(std::move(all));
}

AssetPreloader::ItemDone AssetPreloader::itemReporter(StepText step, qsizetype count,
                                                      ProgressCallback onItem) const
{
    // Shared so that every copy of the reporter advances the same count. Items count in the order
    // they finish: the third of 12 reports 0.25. An empty list never calls the reporter, so count
    // is not 0 in the division.
    auto finished = std::make_shared<qsizetype>(0);
    return [texts = localizations_, step, count, onItem = std::move(onItem), finished] {
        ++*finished;
        onItem(double(*finished) / double(count), (*texts.*step)(*finished, count));
    };
}

QCoro::Task<> AssetPreloader::warmImage(QString path, ItemDone done)
{
    if (loadedImages_.contains(path)) {
        done();
        co_return;
    }
    bool warmed = false;
    try {
        if (isAssetPath(path)) {
            imageCache_.image(path);
        } else if (files_.fileExistsSync(path)) {
            // Stored where getFileImage() looks, so later callers get the very object warmed here.
            const auto fileImage = std::make_shared<const FileImage>(path);
            fileImageCache_.insert(path, fileImage);
            fileImage->image(imageCache_);
        }
        warmed = true;
    } catch (...) {
    }
    // The batch's other requests go out before any of them counts as done.
    co_await scheduler_.nextTurn();
    // An absent file also counts as warmed; only an exception keeps the path out.
    if (warmed)
        loadedImages_.insert(path);
    done();
}

QCoro::Task<> AssetPreloader::warmSound(QString path, ItemDone done)
{
    if (loadedAudio_.contains(path)) {
        done();
        co_return;
    }
    // Only a read that fails or runs out of time turns this false.
    bool warmed = true;
    if (isAssetPath(path))
        warmed = co_await readWithinLimit(FileService::assetFilePath(path));
    else if (files_.fileExistsSync(path))
        warmed = co_await readWithinLimit(path);
    // An absent file counts as warmed: nothing is there to load until the MOD changes.
    if (warmed)
        loadedAudio_.insert(path);
    done();
}

QCoro::Task<> AssetPreloader::warmFont(QString path, ItemDone done)
{
    if (loadedFonts_.contains(path)) {
        done();
        co_return;
    }
    // Fonts are read from the application's assets only; one elsewhere counts as finished
    // without being loaded.
    bool loaded = false;
    if (isAssetPath(path)) {
        try {
            co_await readFile_(FileService::assetFilePath(path));
            loaded = true;
        } catch (...) {
        }
    }
    if (loaded)
        loadedFonts_.insert(path);
    done();
}

QCoro::Task<bool> AssetPreloader::readWithinLimit(QString filePath)
{
    const Completion<bool> finishedInTime;
    // Armed before the read starts, so the limit covers all of it. On expiry the caller moves on
    // with false while the read continues.
    const ScheduledCall limit =
        scheduler_.singleShot(audioReadLimit, [finishedInTime] { finishedInTime.complete(false); });
    // Runs on by itself; a read that loses the race settles nothing.
    runDetached(settleWhenRead(readFile_(filePath), finishedInTime),
                QStringLiteral("Reading ") + filePath);
    const bool finished = co_await finishedInTime;
    limit.cancel();
    co_return finished;
}

QCoro::Task<> AssetPreloader::readInChunks(QString filePath) const
{
    QFile file(filePath);
    FileService::openRegularFile(file);
    // The bytes are discarded; only reading them matters. The turn given up after each chunk lets
    // other work run during a long file, and an empty file ends the loop at once.
    while (!file.atEnd()) {
        if (file.read(readChunkBytes).isEmpty() && file.error() != QFileDevice::NoError)
            throw VelmoriaException(
                QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
        co_await scheduler_.nextTurn();
    }
}

FileImagePtr AssetPreloader::getFileImage(const QString& path)
{
    // operator[] inserts a null pointer for a new path, which is filled below; later calls return
    // the same object until the entry is replaced or cleared.
    FileImagePtr& image = fileImageCache_[path];
    if (!image)
        image = std::make_shared<const FileImage>(path);
    return image;
}

// Forgets the loaded paths, so the next pass loads everything again. The image cache keeps its
// content; only dispose() empties that too.
void AssetPreloader::clearCache()
{
    loadedImages_.clear();
    loadedAudio_.clear();
    loadedFonts_.clear();
    fileImageCache_.clear();
}

QCoro::Task<> AssetPreloader::dispose()
{
    clearCache();
    imageCache_.clear();
    co_return;
}

} // namespace velmoria
