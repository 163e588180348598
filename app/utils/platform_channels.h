#pragma once

#include "engine/event_channel.h"
#include "engine/method_channel.h"

namespace velmoria {

// The messenger through which the application module reaches the native services. The entry
// point sets it from the engine host; tests set one with fake plug-ins on it.
Messenger& platformMessenger();
void setPlatformMessenger(Messenger* messenger);

MethodChannel platformChannel(const QString& name);
EventChannel platformEventChannel(const QString& name);

// Channel names shared with the host's plug-ins.
namespace channels {
inline const QString audio = QStringLiteral("velmoria/audio");
inline const QString audioEvents = QStringLiteral("velmoria/audio/events");
inline const QString fileSelector = QStringLiteral("velmoria/file_selector");
inline const QString paths = QStringLiteral("velmoria/paths");
inline const QString screen = QStringLiteral("velmoria/screen");
inline const QString windowManager = QStringLiteral("velmoria/window_manager");
inline const QString windowManagerEvents = QStringLiteral("velmoria/window_manager/events");
} // namespace channels

} // namespace velmoria
