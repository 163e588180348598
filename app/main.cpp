#include "app_start_up.h"
#include "async/run_detached.h"
#include "async/scheduler.h"
#include "engine/engine_host.h"
#include "navigation/frame_scheduler.h"
#include "platform/asset_root.h"
#include "platform/platform_channels.h"
#include "style/theme.h"
#include "velmoria_app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>

#include <dlfcn.h>

namespace velmoria {
namespace {

// The services of the run that live as long as the window: the one clock of the screens and
// the engine, the window's frames, then the application root over them.
class Run : public QObject {
public:
    explicit Run(QQuickView& view) : QObject(&view), frames_(&view), app_(scheduler_, frames_) {}

    VelmoriaApp& app() { return app_; }

private:
    QtScheduler scheduler_;
    WindowFrameScheduler frames_;
    VelmoriaApp app_;
};

// The window first, then the root in it. A start-up that fails shows its failure in the window
// and ends the program with code 1 once the player quits.
QCoro::Task<> start(EngineHost& host)
{
    const QPointer<QQuickView> view(&host.view());
    if (!co_await startUpOrShowFailure(host, &QCoreApplication::exit))
        co_return;
    if (!view)
        co_return;
    auto* run = new Run(*view);
    run->app().installImageProvider(host.qmlEngine());
    view->setInitialProperties(run->app().rootProperties());
    if (!host.setRoot(QUrl(QStringLiteral("qrc:/Velmoria/AppRoot.qml"))))
        QCoreApplication::exit(1);
}

// The folder of this module, which the game ships beside the program with its assets/ and
// data/ folders.
QString moduleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || !info.dli_fname)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace
} // namespace velmoria

// The application module's entry point, called once by the host after its plug-ins are
// registered. The command line is not read.
extern "C" Q_DECL_EXPORT bool velmoriaAppMain(velmoria::EngineHost& host)
{
    using namespace velmoria;
    setAssetRoot(moduleFolder());
    setPlatformMessenger(&host.messenger());
    Theme::initialize();
    // The module's QML lives in its resources under qrc:/Velmoria.
    host.qmlEngine().addImportPath(QStringLiteral("qrc:/"));
    runDetached(start(host), QStringLiteral("Starting the game"));
    return true;
}
