#include "file_image_provider.h"

#include "core/background_manager.h"
#include "services/asset_preloader.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>

#include <exception>
#include <utility>

namespace velmoria {

namespace {

class FileImageResponse;

// Where the owning thread hands its result over. The response unhooks itself when Qt deletes
// it (a cancelled request), so a late result goes nowhere.
struct Handover {
    QMutex mutex;
    FileImageResponse* response = nullptr;
};

class FileImageResponse final : public QQuickImageResponse {
public:
    explicit FileImageResponse(std::shared_ptr<Handover> handover) : handover_(std::move(handover))
    {
        handover_->response = this;
    }

    ~FileImageResponse() override
    {
        QMutexLocker lock(&handover_->mutex);
        handover_->response = nullptr;
    }

    // Called with the handover's mutex held; the response cannot go away meanwhile.
    void deliver(QImage image, QString error)
    {
        image_ = std::move(image);
        error_ = std::move(error);
        // Announced from the response's own thread, on a turn after the one that asked for it:
        // by then the loader has connected to the signal.
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
    }

    // Qt cancels a request it no longer wants (an image that went away, an engine shutting down)
    // and frees the response only once it has finished, which a cancelled one must still say.
    void cancel() override
    {
        {
            QMutexLocker lock(&handover_->mutex);
            handover_->response = nullptr;
        }
        finish();
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }

private:
    void finish()
    {
        if (std::exchange(finished_, true))
            return;
        emit finished();
    }

    std::shared_ptr<Handover> handover_;
    QImage image_;
    QString error_;
    bool finished_ = false;
};

bool isAssetPath(const QString& path)
{
    return path.startsWith(QLatin1String("assets/"));
}

} // namespace

struct FileImageProvider::Loaded {
    QImage image;
    QString error;
};

FileImageProvider::FileImageProvider(ImageCache& cache, FileImageLookup fileImage)
    : cache_(cache), fileImage_(std::move(fileImage)), owningThread_(std::make_unique<QObject>())
{
}

FileImageProvider::~FileImageProvider() = default;

QQuickImageResponse* FileImageProvider::requestImageResponse(const QString& id, const QSize&)
{
    auto handover = std::make_shared<Handover>();
    auto* response = new FileImageResponse(handover);
    const QString path = QUrl::fromPercentEncoding(id.toUtf8());
    QMetaObject::invokeMethod(
        owningThread_.get(),
        [this, path, handover] {
            Loaded loaded = load(path);
            QMutexLocker lock(&handover->mutex);
            if (handover->response != nullptr)
                handover->response->deliver(std::move(loaded.image), std::move(loaded.error));
        },
        Qt::QueuedConnection);
    return response;
}

FileImageProvider::Loaded FileImageProvider::load(const QString& path) const
{
    if (path.isEmpty() || BackgroundManager::isPlaceholderPath(path))
        return {{}, QStringLiteral("No image at \"%1\"").arg(path)};
    try {
        QImage image;
        if (isAssetPath(path))
            image = cache_.image(path);
        else if (const FileImagePtr file = fileImage_(path))
            image = file->image(cache_);
        if (image.isNull())
            return {{}, QStringLiteral("Cannot load the image \"%1\"").arg(path)};
        return {std::move(image), {}};
    } catch (const std::exception& error) {
        return {{},
                QStringLiteral("Cannot load the image \"%1\": %2")
                    .arg(path, QString::fromUtf8(error.what()))};
    }
}

QUrl FileImageProvider::url(const QString& path)
{
    // Every byte but the unreserved ones is escaped, so "/" of an absolute path stays inside the
    // image id and "%" or "#" in a file name survive.
    return QUrl(QStringLiteral("image://") + QLatin1String(providerId) + u'/' +
                QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

void FileImageProvider::installInto(QQmlEngine& engine, ImageCache& cache,
                                    FileImageLookup fileImage)
{
    if (engine.imageProvider(QLatin1String(providerId)) != nullptr)
        return;
    engine.addImageProvider(QLatin1String(providerId),
                            new FileImageProvider(cache, std::move(fileImage)));
}

ImageSource* ImageSource::create(QQmlEngine*, QJSEngine*)
{
    return new ImageSource;
}

} // namespace velmoria
