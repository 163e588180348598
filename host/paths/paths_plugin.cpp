/*
 * Answers channel calls with the path of a platform folder. The constructor routes calls into
 * handle, which turns the method name into a Qt standard location; answerFolder then looks the
 * folder up, creates it if needed and replies. A call ends in one reply: a path, an error or
 * not-implemented.
 */
#include "paths_plugin.h"

#include "engine/channel_names.h"
#include "engine/plugin_registry.h"

#include <QDir>

namespace velmoria {

PathsPlugin::PathsPlugin(Messenger& messenger) : channel_(messenger, channels::paths)
{
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

PathsPlugin::~PathsPlugin()
{
    // The handler captures this, so it is taken off the channel before the object goes.
    channel_.setMethodCallHandler(nullptr);
}

void PathsPlugin::registerWith(const PluginRegistrar& registrar)
{
    registrar.addPlugin(std::make_unique<PathsPlugin>(registrar.messenger()));
}

void PathsPlugin::handle(const MethodCall& call, const MethodResult& result) const
{
    if (call.method == QLatin1String("getDocumentsDirectory"))
        answerFolder(QStandardPaths::DocumentsLocation, result);
    else if (call.method == QLatin1String("getApplicationSupportDirectory"))
        answerFolder(QStandardPaths::AppDataLocation, result);
    else
        result.notImplemented();
}

void PathsPlugin::answerFolder(QStandardPaths::StandardLocation location,
                               const MethodResult& result)
{
    const QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty()) {
        result.error(QStringLiteral("unavailable"),
                     QStringLiteral("The platform has no %1 folder")
                         .arg(QStandardPaths::displayName(location)));
        return;
    }
    // mkpath also makes missing parent folders and returns true when the folder already exists, so
    // repeated calls succeed.
    if (!QDir().mkpath(folder)) {
        result.error(QStringLiteral("unavailable"),
                     QStringLiteral("Cannot create the folder %1").arg(folder));
        return;
    }
    result.success(QDir(folder).absolutePath());
}

} // namespace velmoria
