#pragma once

#include "services/image_cache.h"

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace velmoria {

// Serves every image a screen shows by its game path, under "image://velmoria/<path>": an
// application asset ("assets/...") from the shared image cache, any other path through the one
// file image the preloader keeps for it, so the images warmed before play are the ones drawn.
// The image cache belongs to the UI thread: a request from Qt's loader thread is answered after
// the UI thread has decoded the image on a later turn of its event loop, never while a view is
// being built. A placeholder path ("placeholder_...") is refused without opening anything.
class FileImageProvider : public QQuickAsyncImageProvider {
public:
    // None while there is nothing to read file images with: the image then fails to load.
    using FileImageLookup = std::function<FileImagePtr(const QString& path)>;

    static constexpr const char* providerId = "velmoria";

    // Lives on the thread that makes it, which must be the one that owns the cache.
    FileImageProvider(ImageCache& cache, FileImageLookup fileImage);
    ~FileImageProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;

    // The URL that shows the image at the path; any text round-trips, spaces, "%" and "#" too.
    static QUrl url(const QString& path);
    // Makes the engine's provider over the cache and the lookup when the engine has none yet. The
    // cache must outlive the engine's use of it.
    static void installInto(QQmlEngine& engine, ImageCache& cache, FileImageLookup fileImage);

private:
    struct Loaded;
    Loaded load(const QString& path) const;

    ImageCache& cache_;
    FileImageLookup fileImage_;
    // Runs the decoding on the owning thread; deleting it drops what has not run yet.
    std::unique_ptr<QObject> owningThread_;
};

// Lets QML name an image by its game path: `Image { source: ImageSource.url(path) }`. The owner
// of the image cache installs the provider that answers these URLs.
class ImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The engine makes the one instance through here (Qt 6.4 prefers a public default
    // constructor to this factory, hence the private one).
    static ImageSource* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE QUrl url(const QString& path) const { return FileImageProvider::url(path); }

private:
    ImageSource() = default;
};

} // namespace velmoria
