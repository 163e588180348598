#include "register_generated_plugins.h"

#include "engine/plugin_registry.h"

namespace velmoria {

void RegisterGeneratedPlugins(PluginRegistry& registry)
{
    // No native plug-in is built yet.
    (void)registry;
}

} // namespace velmoria
