/*
 * Queues calls and events onto the messenger's thread and resumes the coroutines that wait for
 * answers. send() creates a ReplyState, dispatchCall() runs the channel's handler with a
 * MethodResult, the first answer passes through the shared Sink, and deliver() stores it and
 * resumes the waiter. A call thus takes two queued steps, one to reach the handler and one to
 * bring the answer back. The handler, listener and reply containers have no lock, so the methods
 * that touch them belong on that thread.
 */
#include "messenger.h"

#include <QMetaObject>
#include <QScopeGuard>

#include <algorithm>

namespace velmoria {

// Shared by the copies of one MethodResult, so the destructor runs when the last copy goes; that
// is how an unanswered call is noticed.
struct MethodResult::Sink {
    QPointer<Messenger> messenger;
    std::shared_ptr<detail::ReplyState> reply;
    bool answered = false;

    void answer(std::optional<QVariant> value, std::optional<PlatformException> error)
    {
        if (answered)
            return;
        answered = true;
        if (!messenger)
            return;
        // Queued even on the messenger's own thread, so a handler that answers at once returns
        // before the waiter resumes.
        QMetaObject::invokeMethod(
            messenger.data(),
            [messenger = messenger, reply = reply, value = std::move(value),
             error = std::move(error)]() mutable {
                if (messenger)
                    messenger->deliver(std::move(reply), std::move(value), std::move(error));
            },
            Qt::QueuedConnection);
    }

    ~Sink()
    {
        if (!answered)
            answer(std::nullopt,
                   PlatformException(QStringLiteral("no_reply"),
                                     QStringLiteral("The plug-in dropped the call unanswered")));
    }
};

void MethodResult::success(const QVariant& value) const
{
    sink_->answer(value, std::nullopt);
}

void MethodResult::error(const QString& code, const QString& message) const
{
    sink_->answer(std::nullopt, PlatformException(code, message));
}

void MethodResult::notImplemented() const
{
    error(QStringLiteral("unimplemented"), QStringLiteral("Method not implemented"));
}

// Needs a finished reply: without an error, value is set, and a null answer is a set optional
// around an invalid QVariant.
QVariant PendingReply::await_resume() const
{
    if (state_->error)
        throw *state_->error;
    return *state_->value;
}

Messenger::Messenger(QObject* parent) : QObject(parent) {}

// The list is tested afresh each round because a resumed caller may append to it through send().
// An answer still queued for delivery does not count as done, so its caller gets the error here.
Messenger::~Messenger()
{
    // A caller resumed here may send again; its call fails in the same way.
    while (!unanswered_.empty()) {
        const std::shared_ptr<detail::ReplyState> reply = unanswered_.back().lock();
        unanswered_.pop_back();
        if (reply && !reply->done())
            deliver(reply, std::nullopt,
                    PlatformException(QStringLiteral("no_reply"),
                                      QStringLiteral("The channels closed before the call was "
                                                     "answered")));
    }
}

void Messenger::setMethodCallHandler(const QString& channel, MethodCallHandler handler)
{
    if (handler)
        handlers_.insert(channel, std::move(handler));
    else
        handlers_.remove(channel);
}

bool Messenger::hasMethodCallHandler(const QString& channel) const
{
    return handlers_.contains(channel);
}

PendingReply Messenger::send(const QString& channel, MethodCall call)
{
    auto reply = std::make_shared<detail::ReplyState>();
    keepUntilAnswered(reply);
    QMetaObject::invokeMethod(
        this,
        [this, channel, call = std::move(call), reply] { dispatchCall(channel, call, reply); },
        Qt::QueuedConnection);
    return PendingReply(reply);
}

void Messenger::keepUntilAnswered(const std::shared_ptr<detail::ReplyState>& reply)
{
    // Swept when the list has doubled since the last sweep: as long as the calls in flight, give
    // or take a factor of two, at a constant cost per call.
    if (unanswered_.size() >= sweepAt_) {
        std::erase_if(unanswered_, [](const std::weak_ptr<detail::ReplyState>& entry) {
            const std::shared_ptr<detail::ReplyState> sent = entry.lock();
            return !sent || sent->done();
        });
        // If 10 of 64 entries still wait, the next sweep comes at max(64, 20) = 64 entries; if 50
        // wait, it comes at 100.
        sweepAt_ = std::max(minimumSweep, 2 * unanswered_.size());
    }
    unanswered_.push_back(reply);
}

void Messenger::dispatchCall(const QString& channel, const MethodCall& call,
                             const std::shared_ptr<detail::ReplyState>& reply)
{
    auto sink = std::make_shared<MethodResult::Sink>();
    sink->messenger = this;
    sink->reply = reply;
    // Made before the lookup, so each way out leads to an answer. A handler may keep a copy and
    // answer after this function returns.
    const MethodResult result(std::move(sink));
    const auto handler = handlers_.constFind(channel);
    if (handler == handlers_.constEnd()) {
        result.error(QStringLiteral("unimplemented"),
                     QStringLiteral("No plug-in answers on channel %1").arg(channel));
        return;
    }
    // A copy: the handler may replace itself while it runs.
    const MethodCallHandler run = *handler;
    try {
        run(call, result);
    } catch (const std::exception& e) {
        // Has no effect if the handler answered before it threw. A PlatformException also arrives
        // with the code "error"; its own code survives only in the message text.
        result.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
    }
}

void Messenger::deliver(std::shared_ptr<detail::ReplyState> reply, std::optional<QVariant> value,
                        std::optional<PlatformException> error)
{
    if (error)
        reply->error = std::move(error);
    else
        reply->value = std::move(value).value_or(QVariant());
    // The answer is stored first because the resumed coroutine reads it at once. An empty handle
    // means nobody awaits yet; await_ready() will then find the reply done.
    if (const auto waiter = std::exchange(reply->waiter, {}))
        waiter.resume();
}

// Ids grow and entries are appended, which keeps them sorted for the binary search in
// removeEventListener().
Messenger::ListenerId Messenger::addEventListener(const QString& channel, EventListener listener)
{
    const ListenerId id = nextListenerId_++;
    std::shared_ptr<ChannelListeners>& listeners = listeners_[channel];
    if (!listeners)
        listeners = std::make_shared<ChannelListeners>();
    listeners->entries.push_back({id, std::make_shared<EventListener>(std::move(listener))});
    return id;
}

void Messenger::removeEventListener(const QString& channel, ListenerId id)
{
    const auto found = listeners_.constFind(channel);
    if (found == listeners_.constEnd())
        return;
    const std::shared_ptr<ChannelListeners> listeners = *found;
    std::vector<Listener>& entries = listeners->entries;
    const auto entry = std::lower_bound(
        entries.begin(), entries.end(), id,
        [](const Listener& listener, ListenerId wanted) { return listener.id < wanted; });
    if (entry == entries.end() || entry->id != id)
        return;
    // Erasing now would shift entries under the index loop in dispatchEvent(). If listener 3 of 3,
    // 4, 5 cancels 4, the loop finds no callback at index 1 and still reaches 5.
    if (listeners->deliveries > 0) {
        entry->callback.reset();
        listeners->cancelledDuringDelivery = true;
        return;
    }
    entries.erase(entry);
    dropChannelIfEmpty(channel);
}

void Messenger::dropChannelIfEmpty(const QString& channel)
{
    const auto found = listeners_.find(channel);
    if (found != listeners_.end() && (*found)->entries.empty())
        listeners_.erase(found);
}

void Messenger::sendEvent(const QString& channel, QVariantMap event)
{
    QMetaObject::invokeMethod(
        this, [this, channel, event = std::move(event)] { dispatchEvent(channel, event); },
        Qt::QueuedConnection);
}

void Messenger::dispatchEvent(const QString& channel, const QVariantMap& event)
{
    const auto found = listeners_.constFind(channel);
    if (found == listeners_.constEnd())
        return;
    const std::shared_ptr<ChannelListeners> listeners = *found;
    // Listeners that start during the delivery hear from the next event on.
    const std::size_t count = listeners->entries.size();
    ++listeners->deliveries;
    // A guard, so the count also drops when a listener throws. Deliveries nest when a listener
    // runs an event loop of its own; only the outermost one may erase entries.
    const auto finish = qScopeGuard([&] {
        if (--listeners->deliveries > 0 || !listeners->cancelledDuringDelivery)
            return;
        listeners->cancelledDuringDelivery = false;
        std::erase_if(listeners->entries,
                      [](const Listener& listener) { return !listener.callback; });
        dropChannelIfEmpty(channel);
    });
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed: a listener added meanwhile may move the entries.
        if (const std::shared_ptr<EventListener> callback = listeners->entries[i].callback)
            (*callback)(event);
    }
}

} // namespace velmoria
