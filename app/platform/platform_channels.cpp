/*
 * Keeps one process-wide messenger pointer and builds a fresh method or event channel on it for
 * each request. setPlatformMessenger must have stored a live messenger before a channel is asked
 * for; while the pointer is null, each request throws. The messenger is not owned here.
 */
#include "platform_channels.h"

#include "models/errors.h"

#include <utility>

namespace velmoria {

namespace {
// Static: the host's one engine serves the whole process, and plain values reach it from anywhere.
Messenger* currentMessenger = nullptr;
} // namespace

Messenger& platformMessenger()
{
    if (!currentMessenger)
        throw VelmoriaException(QStringLiteral("Platform channels are not available"));
    return *currentMessenger;
}

void setPlatformMessenger(Messenger* messenger)
{
    currentMessenger = messenger;
}

MethodChannel platformChannel(const QString& name)
{
    return MethodChannel(platformMessenger(), name);
}

EventChannel platformEventChannel(const QString& name)
{
    return EventChannel(platformMessenger(), name);
}

QCoro::Task<QVariant> callWindowManager(QString method, QVariantMap arguments)
{
    // A missing messenger is noticed inside the coroutine, so that exception too reaches the
    // caller through the awaited task.
    co_return co_await platformChannel(channels::windowManager)
        .invokeMethod(std::move(method), std::move(arguments));
}

QCoro::Task<QVariant> callFileSelector(QString method, QVariantMap arguments)
{
    co_return co_await platformChannel(channels::fileSelector)
        .invokeMethod(std::move(method), std::move(arguments));
}

QVariantMap methodArgument(const QString& name, const QVariant& value)
{
    return {{name, value}};
}

} // namespace velmoria
