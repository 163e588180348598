#pragma once

namespace velmoria {

class PluginRegistry;

// Registers the native plug-ins, in a fixed order, with the engine's registry.
void RegisterGeneratedPlugins(PluginRegistry& registry);

} // namespace velmoria
