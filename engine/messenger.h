#pragma once

#include "platform_exception.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmoria {

struct MethodCall {
    QString method;
    QVariantMap arguments;
};

class Messenger;

// The answer side of one method call. Copies share one answer: the first of success(),
// error() or notImplemented() counts, later ones are ignored. A call whose every copy is
// dropped unanswered is answered with the error "no_reply", so no caller waits forever.
class MethodResult {
public:
    void success(const QVariant& value = {}) const;
    void error(const QString& code, const QString& message) const;
    void notImplemented() const;

private:
    friend class Messenger;
    struct Sink;
    explicit MethodResult(std::shared_ptr<Sink> sink) : sink_(std::move(sink)) {}
    std::shared_ptr<Sink> sink_;
};

using MethodCallHandler = std::function<void(const MethodCall&, const MethodResult&)>;
using EventListener = std::function<void(const QVariantMap&)>;

namespace detail {

struct ReplyState {
    std::optional<QVariant> value;
    std::optional<PlatformException> error;
    std::coroutine_handle<> waiter;
    bool done() const { return value.has_value() || error.has_value(); }
};

} // namespace detail

// Awaitable answer of a call sent through the messenger.
class PendingReply {
public:
    explicit PendingReply(std::shared_ptr<detail::ReplyState> state) : state_(std::move(state)) {}

    bool await_ready() const noexcept { return state_->done(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { state_->waiter = waiter; }
    QVariant await_resume() const;

private:
    std::shared_ptr<detail::ReplyState> state_;
};

// Carries method calls and event streams between the application module and the native
// plug-ins. Every call is handled, every answer delivered and every event dispatched on a
// later turn of the UI thread's event loop, never inside the caller's own stack. The one
// exception is the messenger's end, after which no turn delivers anything: a call whose answer
// has not reached its caller by then fails at once with "no_reply".
class Messenger : public QObject {
    Q_OBJECT

public:
    using ListenerId = quint64;

    explicit Messenger(QObject* parent = nullptr);
    ~Messenger() override;

    void setMethodCallHandler(const QString& channel, MethodCallHandler handler);
    bool hasMethodCallHandler(const QString& channel) const;
    PendingReply send(const QString& channel, MethodCall call);

    ListenerId addEventListener(const QString& channel, EventListener listener);
    void removeEventListener(const QString& channel, ListenerId id);
    // Thread-safe: the event is queued onto the messenger's thread.
    void sendEvent(const QString& channel, QVariantMap event);

private:
    friend class MethodResult;
    struct Listener {
        ListenerId id;
        // Shared, so that a listener that cancels itself finishes its call. None once cancelled
        // during a delivery: the entry goes when the delivery is over.
        std::shared_ptr<EventListener> callback;
    };
    // One channel's listeners in the order they started (so by id). Entries stay in place while
    // an event is delivered, so that delivery walks them once, in time linear in their number.
    struct ChannelListeners {
        std::vector<Listener> entries;
        int deliveries = 0;
        bool cancelledDuringDelivery = false;
    };

    void dispatchCall(const QString& channel, const MethodCall& call,
                      const std::shared_ptr<detail::ReplyState>& reply);
    void dispatchEvent(const QString& channel, const QVariantMap& event);
    void deliver(std::shared_ptr<detail::ReplyState> reply, std::optional<QVariant> value,
                 std::optional<PlatformException> error);

    void dropChannelIfEmpty(const QString& channel);
    void keepUntilAnswered(const std::shared_ptr<detail::ReplyState>& reply);

    QHash<QString, MethodCallHandler> handlers_;
    // The calls sent and perhaps not yet answered; answered ones are swept out now and then.
    std::vector<std::weak_ptr<detail::ReplyState>> unanswered_;
    std::size_t sweepAt_ = minimumSweep;
    static constexpr std::size_t minimumSweep = 64;
    // Shared, so that a delivery holds its channel while a listener adds or drops channels.
    QHash<QString, std::shared_ptr<ChannelListeners>> listeners_;
    ListenerId nextListenerId_ = 1;
};

} // namespace velmoria
