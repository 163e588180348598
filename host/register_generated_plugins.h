#pragma once

#include <QString>

#include <functional>

namespace velmoria {

class PluginRegistry;

// Registers the five native plug-ins with the engine's registry, in this order: audio, open-file
// dialog, platform folders, displays, window manager. The sounds are found in gameFolder's
// assets/; onThreadLetGo is told when the audio plug-in's end lets its busy thread go.
void RegisterGeneratedPlugins(PluginRegistry& registry, const QString& gameFolder,
                              std::function<void()> onThreadLetGo);

} // namespace velmoria
