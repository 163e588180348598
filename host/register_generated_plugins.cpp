/*
 * Connects the native plug-ins to the engine: each registerWith call gets a registrar that the
 * registry hands out under that plug-in's own name.
 */
#include "register_generated_plugins.h"

#include "audio/audio_plugin.h"
#include "engine/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "paths/paths_plugin.h"
#include "screen/screen_plugin.h"
#include "window_manager/window_manager_plugin.h"

namespace velmoria {

void RegisterGeneratedPlugins(PluginRegistry& registry, const QString& gameFolder,
                              std::function<void()> onThreadLetGo)
{
    // Audio needs more than a registrar: the assets path, ending in a slash, and the callback,
    // which can be moved because nothing below uses it.
    AudioPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("AudioPlugin")),
                              gameFolder + QStringLiteral("/assets/"), std::move(onThreadLetGo));
    FileSelectorPlugin::registerWith(
        *registry.registrarForPlugin(QStringLiteral("FileSelectorPlugin")));
    PathsPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("PathsPlugin")));
    ScreenPlugin::registerWith(*registry.registrarForPlugin(QStringLiteral("ScreenPlugin")));
    WindowManagerPlugin::registerWith(
        *registry.registrarForPlugin(QStringLiteral("WindowManagerPlugin")));
}

} // namespace velmoria
