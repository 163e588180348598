#include "engine/engine_host.h"
#include "utils/asset_root.h"

#include <QCoreApplication>
#include <QQmlEngine>

// The application module's entry point, called once by the host after its plug-ins are
// registered.
extern "C" Q_DECL_EXPORT bool velmoriaAppMain(velmoria::EngineHost& host)
{
    velmoria::setAssetRoot(QCoreApplication::applicationDirPath());
    // The module's QML lives in its resources under qrc:/Velmoria.
    host.qmlEngine().addImportPath(QStringLiteral("qrc:/"));
    return host.setRoot(QUrl(QStringLiteral("qrc:/Velmoria/AppRoot.qml")));
}
