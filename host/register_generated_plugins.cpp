#include "register_generated_plugins.h"

#include "audio/audio_plugin.h"
#include "engine/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "paths/paths_plugin.h"
#include "screen/screen_plugin.h"
#include "window_manager/window_manager_plugin.h"

#include <QCoreApplication>

namespace velmoria {

void RegisterGeneratedPlugins(PluginRegistry& registry)
{
    // The game's assets lie beside the program.
    const QString assetFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/");
    AudioPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("AudioPlugin")),
                              assetFolder);
    FileSelectorPlugin::registerWith(
        *registry.registrarForPlugin(QStringLiteral("FileSelectorPlugin")));
    PathsPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("PathsPlugin")));
    ScreenPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("ScreenPlugin")));
    WindowManagerPlugin::registerWith(
        *registry.registrarForPlugin(QStringLiteral("WindowManagerPlugin")));
}

} // namespace velmoria
