/*
 * Ties a channel name to a Messenger for sending and listening. listen() returns a subscription
 * holding the listener's id; destroying or overwriting it removes the listener, so the caller has
 * to keep it.
 */
#include "event_channel.h"

namespace velmoria {

EventSubscription::EventSubscription(Messenger& messenger, QString channel,
                                     Messenger::ListenerId id)
    : messenger_(&messenger), channel_(std::move(channel)), id_(id)
{
}

// The source's id becomes 0, so only the new object removes the listener.
EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : messenger_(std::move(other.messenger_)), channel_(std::move(other.channel_)),
      id_(std::exchange(other.id_, 0))
{
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept
{
    if (this != &other) {
        // Without this, the id held so far would be lost and its listener would stay registered.
        cancel();
        messenger_ = std::move(other.messenger_);
        channel_ = std::move(other.channel_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    // Ids start at 1, so 0 means no listener; the QPointer is null once the messenger is
    // destroyed.
    if (id_ != 0 && messenger_)
        messenger_->removeEventListener(channel_, id_);
    id_ = 0;
}

EventChannel::EventChannel(Messenger& messenger, QString name)
    : messenger_(&messenger), name_(std::move(name))
{
}

EventSubscription EventChannel::listen(EventListener listener) const
{
    return {*messenger_, name_, messenger_->addEventListener(name_, std::move(listener))};
}

void EventChannel::send(QVariantMap event) const
{
    messenger_->sendEvent(name_, std::move(event));
}

} // namespace velmoria
