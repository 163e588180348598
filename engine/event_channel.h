#pragma once

#include "messenger.h"

namespace velmoria {

// Cancels its listener when cancel() is called or when it is destroyed.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(Messenger& messenger, QString channel, Messenger::ListenerId id);
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription();

    bool isActive() const { return id_ != 0 && messenger_; }
    void cancel();

private:
    QPointer<Messenger> messenger_;
    QString channel_;
    Messenger::ListenerId id_ = 0;
};

// A named stream of events from a plug-in to any number of listeners. Each listener gets every
// event sent after it started listening, in the order sent, on the UI thread.
class EventChannel {
public:
    EventChannel(Messenger& messenger, QString name);

    const QString& name() const { return name_; }

    [[nodiscard]] EventSubscription listen(EventListener listener) const;

    // Plug-in side; may be called from any thread.
    void send(QVariantMap event) const;

private:
    Messenger* messenger_;
    QString name_;
};

} // namespace velmoria
