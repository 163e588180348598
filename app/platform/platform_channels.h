#pragma once

#include "engine/channel_names.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

namespace velmoria {

// The messenger through which the application module reaches the native services. The entry
// point sets it from the engine host; tests set one with fake plug-ins on it.
Messenger& platformMessenger();
void setPlatformMessenger(Messenger* messenger);

MethodChannel platformChannel(const QString& name);
EventChannel platformEventChannel(const QString& name);

// One call to the window manager: its answer (an invalid QVariant for null), or PlatformException.
QCoro::Task<QVariant> callWindowManager(QString method, QVariantMap arguments = {});
// One call to the open-file dialog: its answer (an invalid QVariant for null), or
// PlatformException.
QCoro::Task<QVariant> callFileSelector(QString method, QVariantMap arguments = {});
// The arguments of a call that takes one. Built outside the coroutines: g++ 12 cannot place
// string literals of braced lists in a frame.
QVariantMap methodArgument(const QString& name, const QVariant& value);

} // namespace velmoria
