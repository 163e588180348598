/*
 * Makes method and event channels on one shared messenger, which must be set before a channel is
 * asked for.
 */
#include "platform_channels.h"

#include "utils/velmoria_exception.h"

namespace velmoria {

namespace {
Messenger* currentMessenger = nullptr;
} // namespace

Messenger& platformMessenger()
{
    if (!currentMessenger)
        throw VelmoriaException(QStringLiteral("Platform channels are not available"));
    return *currentMessenger;
}

// The pointer is not owned; passing null makes later channel requests throw.
void setPlatformMessenger(Messenger* messenger) { currentMessenger = messenger; }

MethodChannel platformChannel(const QString& name) { return MethodChannel(platformMessenger(), name); }

EventChannel platformEventChannel(const QString& name)
{
    return EventChannel(platformMessenger(), name);
}

} // namespace velmoria
