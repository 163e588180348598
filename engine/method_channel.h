#pragma once

#include "messenger.h"

#include <qcoro/qcorotask.h>

namespace velmoria {

// A named channel of method calls. The application module calls invokeMethod(); the plug-in
// that owns the channel answers through setMethodCallHandler().
class MethodChannel {
public:
    MethodChannel(Messenger& messenger, QString name);

    const QString& name() const { return name_; }

    // Answers the plug-in's value (an invalid QVariant for null) or throws PlatformException.
    // A channel without a plug-in, or a method the plug-in does not know, fails with the code
    // "unimplemented".
    QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments = {}) const;

    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    Messenger* messenger_;
    QString name_;
};

} // namespace velmoria
