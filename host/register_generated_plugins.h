#pragma once

namespace velmoria {

class PluginRegistry;

// Registers the five native plug-ins with the engine's registry, in this order: audio, open-file
// dialog, platform folders, displays, window manager.
void RegisterGeneratedPlugins(PluginRegistry& registry);

} // namespace velmoria
