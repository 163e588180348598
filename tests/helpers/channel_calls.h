#pragma once

// Calls and events of a plug-in, driven the way the application module drives them: through
// the channels, with the real event loop answering.
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "helpers/await_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>

namespace velmoria::test {

inline QVariant call(Messenger& messenger, const QString& channel, const QString& method,
                     QVariantMap arguments = {})
{
    return awaitTask(MethodChannel(messenger, channel).invokeMethod(method, std::move(arguments)));
}

// The failure a call is answered with; a call that succeeds fails the test.
inline std::optional<PlatformException> callError(Messenger& messenger, const QString& channel,
                                                  const QString& method, QVariantMap arguments = {})
{
    try {
        const QVariant value = call(messenger, channel, method, std::move(arguments));
        ADD_FAILURE() << method.toStdString() << " succeeded with "
                      << value.toString().toStdString();
    } catch (const PlatformException& error) {
        return error;
    }
    return std::nullopt;
}

// Runs the event loop until the condition holds or the limit has passed; true when it holds.
inline bool waitUntil(const std::function<bool()>& condition, int limitMs = waitLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, for checks that something does not happen. Real time: a test
// that uses it is registered as one that needs real time.
inline void runEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every event of one channel, in the order delivered.
class EventRecorder {
public:
    EventRecorder(Messenger& messenger, const QString& channel)
        : subscription_(EventChannel(messenger, channel).listen([this](const QVariantMap& event) {
              events_ << event;
          }))
    {
    }

    const QList<QVariantMap>& events() const { return events_; }

    // Runs the event loop until an event has the given field values.
    bool waitFor(const QVariantMap& fields, int limitMs = waitLimitMs) const
    {
        return waitUntil([&] { return count(fields) > 0; }, limitMs);
    }

    qsizetype count(const QVariantMap& fields) const
    {
        return std::count_if(events_.begin(), events_.end(), [&](const QVariantMap& event) {
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                if (event.value(field.key()) != field.value())
                    return false;
            }
            return true;
        });
    }

private:
    QList<QVariantMap> events_;
    EventSubscription subscription_;
};

} // namespace velmoria::test
