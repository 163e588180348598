#include "engine/engine_host.h"
#include "utils/asset_root.h"
#include "utils/async.h"
#include "utils/platform_channels.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace {

// Opens the window until the real start-up takes over: options, then show and focus.
QCoro::Task<> openWindow()
{
    const velmoria::MethodChannel window =
        velmoria::platformChannel(velmoria::channels::windowManager);
    const QVariantMap options = {{QStringLiteral("width"), 1280.0},
                                 {QStringLiteral("height"), 720.0},
                                 {QStringLiteral("center"), true},
                                 {QStringLiteral("backgroundColor"), qint64(0xFF000000)},
                                 {QStringLiteral("title"), QStringLiteral("Velmoria")}};
    co_await window.invokeMethod(QStringLiteral("ensureInitialized"));
    co_await window.invokeMethod(QStringLiteral("waitUntilReadyToShow"), options);
    co_await window.invokeMethod(QStringLiteral("show"));
    co_await window.invokeMethod(QStringLiteral("focus"));
}

} // namespace

// The application module's entry point, called once by the host after its plug-ins are
// registered.
extern "C" Q_DECL_EXPORT bool velmoriaAppMain(velmoria::EngineHost& host)
{
    velmoria::setAssetRoot(QCoreApplication::applicationDirPath());
    velmoria::setPlatformMessenger(&host.messenger());
    // The module's QML lives in its resources under qrc:/Velmoria.
    host.qmlEngine().addImportPath(QStringLiteral("qrc:/"));
    if (!host.setRoot(QUrl(QStringLiteral("qrc:/Velmoria/AppRoot.qml"))))
        return false;
    velmoria::runDetached(openWindow(), QStringLiteral("Opening the window"));
    return true;
}
