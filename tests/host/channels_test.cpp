/*
 * Exercises method calls and events sent over a Messenger, with the test itself turning the event
 * loop. A call or event is queued when sent and reaches its handler or listeners on a later turn,
 * so the tests check first that nothing has happened yet, then let awaitTask or drainEvents run
 * the loop. Handlers and listeners are found by channel name in the messenger, which is why
 * separate channel objects with the same name work together. Several tests destroy the messenger
 * early to see what becomes of open calls and subscriptions.
 */
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "helpers/await_task.h"
#include "helpers/task_outcome.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <optional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::drainEvents;

// A plug-in with a few behaviours worth calling.
void installCalculator(Messenger& messenger)
{
    // The channel object is a temporary; the handler stays registered with the messenger under
    // this name after it is gone.
    MethodChannel(messenger, "test/calculator")
        .setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
            // "later" keeps a copy of result alive in its timer, while "drop" lets go of it
            // without an answer, which the caller sees as no_reply.
            if (call.method == "echo")
                result.success(call.arguments);
            else if (call.method == "sum")
                result.success(call.arguments.value("a").toInt() +
                               call.arguments.value("b").toInt());
            else if (call.method == "nothing")
                result.success();
            else if (call.method == "refuse")
                result.error("bad_input", "Nope");
            else if (call.method == "later")
                QTimer::singleShot(5, [result] { result.success(QStringLiteral("late")); });
            else if (call.method == "twice") {
                // The first answer counts: the caller gets 1, and the second value and the error
                // have no effect.
                result.success(1);
                result.success(2);
                result.error("again", "ignored");
            } else if (call.method == "throw")
                throw std::runtime_error("handler broke");
            else if (call.method == "drop")
                return;
            else
                result.notImplemented();
        });
}

struct CallCase {
    const char* channel;
    const char* method;
    QVariantMap arguments;
    QVariant expected;               // when the call succeeds
    // Null marks a case that must succeed; otherwise expected is ignored.
    const char* errorCode = nullptr; // when it fails
};

TEST(MethodChannel, AnswersEachCallWithItsValueOrError)
{
    // An unknown method and a channel nobody handles give the same code, unimplemented.
    const CallCase cases[] = {
        {"test/calculator", "echo", {{"x", 1}}, QVariantMap{{"x", 1}}},
        {"test/calculator", "sum", {{"a", 2}, {"b", 3}}, 5},
        {"test/calculator", "nothing", {}, QVariant()},
        {"test/calculator", "later", {}, QStringLiteral("late")},
        {"test/calculator", "twice", {}, 1},
        {"test/calculator", "refuse", {}, {}, "bad_input"},
        {"test/calculator", "throw", {}, {}, "error"},
        {"test/calculator", "drop", {}, {}, "no_reply"},
        {"test/calculator", "noSuchMethod", {}, {}, "unimplemented"},
        {"test/nobody", "echo", {}, {}, "unimplemented"},
    };
    Messenger messenger;
    installCalculator(messenger);
    for (const CallCase& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.method);
        const MethodChannel channel(messenger, c.channel);
        if (c.errorCode) {
            try {
                awaitTask(channel.invokeMethod(c.method, c.arguments));
                // Records the failure without leaving the test, so the remaining cases still run.
                ADD_FAILURE() << "the call succeeded";
            } catch (const PlatformException& e) {
                EXPECT_EQ(e.code(), c.errorCode);
                EXPECT_FALSE(e.message().isEmpty());
            }
        } else {
            const QVariant value = awaitTask(channel.invokeMethod(c.method, c.arguments));
            // Validity is compared apart from the value, so that "nothing" has to give an invalid
            // QVariant and not some empty value.
            EXPECT_EQ(value.isValid(), c.expected.isValid());
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(MethodChannel, KeepsTheHandlersMessage)
{
    Messenger messenger;
    installCalculator(messenger);
    try {
        awaitTask(MethodChannel(messenger, "test/calculator").invokeMethod("refuse"));
        FAIL();
    } catch (const PlatformException& e) {
        EXPECT_EQ(e.message(), "Nope");
    }
}

TEST(MethodChannel, HandlesTheCallOnALaterTurnOfTheLoop)
{
    Messenger messenger;
    bool handled = false;
    MethodChannel channel(messenger, "test/probe");
    channel.setMethodCallHandler([&](const MethodCall&, const MethodResult& result) {
        handled = true;
        result.success(true);
    });

    auto task = channel.invokeMethod("anything");
    // The loop has not turned since invokeMethod, so neither the handler nor the task may have
    // moved on.
    EXPECT_FALSE(handled) << "the handler ran inside the caller's stack";
    EXPECT_FALSE(task.isReady());
    EXPECT_TRUE(awaitTask(std::move(task)).toBool());
    EXPECT_TRUE(handled);
}

TEST(MethodChannel, RemovedHandlerAnswersUnimplemented)
{
    Messenger messenger;
    installCalculator(messenger);
    MethodChannel channel(messenger, "test/calculator");
    // Setting null removes the handler that another channel object installed under this name.
    channel.setMethodCallHandler(nullptr);
    EXPECT_FALSE(messenger.hasMethodCallHandler("test/calculator"));
    EXPECT_THROW(awaitTask(channel.invokeMethod("echo")), PlatformException);
}

TEST(MethodChannel, ACallUnansweredWhenTheMessengerGoesFailsWithNoReply)
{
    struct Case {
        const char* name;
        bool handled;         // the plug-in has had the call
        bool droppedByPlugin; // and has dropped it, its answer still on the way
    };
    const Case cases[] = {
        {"not yet handled", false, false},
        {"held by the plug-in", true, false},
        {"dropped as the program ends", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each stored copy of a MethodResult keeps its call open. The list outlives the messenger,
        // so in the second case the answer has to come from the messenger's end and not from the
        // result being dropped.
        QList<MethodResult> held;
        auto messenger = std::make_unique<Messenger>();
        MethodChannel(*messenger, "test/dialog")
            .setMethodCallHandler(
                [&](const MethodCall&, const MethodResult& result) { held << result; });
        const auto outcome =
            test::watchTask(MethodChannel(*messenger, "test/dialog").invokeMethod("open"));
        // Without this turn of the loop the call is still queued and held stays empty.
        if (c.handled)
            drainEvents();
        ASSERT_EQ(held.size(), c.handled ? 1 : 0);
        if (c.droppedByPlugin)
            held.clear();

        // No turn of the loop comes after this.
        messenger.reset();
        // Stops here if there is no outcome, before take() is asked for one.
        ASSERT_TRUE(outcome->done) << "the caller waits forever";
        try {
            outcome->take();
            ADD_FAILURE() << "the call succeeded";
        } catch (const PlatformException& e) {
            EXPECT_EQ(e.code(), "no_reply");
        }
    }
}

TEST(EventChannel, EveryListenerGetsEveryEventInOrder)
{
    Messenger messenger;
    const EventChannel channel(messenger, "test/events");
    QList<int> first, second;
    // The subscriptions are kept in variables because a listener ends when its subscription is
    // destroyed.
    auto a = channel.listen([&](const QVariantMap& e) { first << e.value("n").toInt(); });
    auto b = channel.listen([&](const QVariantMap& e) { second << e.value("n").toInt(); });

    for (int n = 1; n <= 5; ++n)
        channel.send({{"n", n}});
    EXPECT_TRUE(first.isEmpty()) << "events were delivered inside send()";
    drainEvents();

    EXPECT_EQ(first, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(second, first);
}

TEST(EventChannel, CancelledListenerHearsNothingMore)
{
    Messenger messenger;
    const EventChannel channel(messenger, "test/events");
    QList<int> kept, cancelled;
    EventSubscription keep =
        channel.listen([&](const QVariantMap& e) { kept << e.value("n").toInt(); });
    // Declared ahead of the listen call so that the listener can capture it and cancel it.
    EventSubscription stop;
    stop = channel.listen([&](const QVariantMap& e) {
        cancelled << e.value("n").toInt();
        stop.cancel(); // cancelling from inside its own delivery
    });
    {
        // This subscription ends with the block, before the first send, so its listener must not
        // hear even event 1.
        auto scoped = channel.listen(
            [&](const QVariantMap&) { ADD_FAILURE() << "destroyed listener called"; });
    }

    channel.send({{"n", 1}});
    channel.send({{"n", 2}});
    drainEvents();

    EXPECT_EQ(kept, (QList<int>{1, 2}));
    EXPECT_EQ(cancelled, (QList<int>{1}));
    EXPECT_TRUE(keep.isActive());
    EXPECT_FALSE(stop.isActive());
}

TEST(EventChannel, ListenersStartedOrCancelledDuringADeliveryCountFromTheNextEvent)
{
    Messenger messenger;
    const EventChannel channel(messenger, "test/events");
    QStringList heard;
    EventSubscription first, second, late;
    // Event 1 reaches first, which cancels second before its turn, cancels itself and starts late.
    // Late misses event 1, as it joined during that delivery, and is alone for event 2, which
    // gives "first 1", "late 2".
    first = channel.listen([&](const QVariantMap& e) {
        const int n = e.value("n").toInt();
        heard << QStringLiteral("first %1").arg(n);
        if (n != 1)
            return;
        // Cancels the listener after it, which has not heard this event yet, and itself.
        second.cancel();
        first.cancel();
        late = channel.listen([&](const QVariantMap& later) {
            heard << QStringLiteral("late %1").arg(later.value("n").toInt());
        });
    });
    second = channel.listen([&](const QVariantMap& e) {
        heard << QStringLiteral("second %1").arg(e.value("n").toInt());
    });

    channel.send({{"n", 1}});
    channel.send({{"n", 2}});
    drainEvents();
    EXPECT_EQ(heard, (QStringList{"first 1", "late 2"}));

    // The last listener gone, the channel serves new listeners as before.
    late.cancel();
    heard.clear();
    auto again = channel.listen([&](const QVariantMap& e) {
        heard << QStringLiteral("again %1").arg(e.value("n").toInt());
    });
    channel.send({{"n", 3}});
    drainEvents();
    EXPECT_EQ(heard, QStringList{"again 3"});
}

TEST(EventChannel, EventsFromAnotherThreadArriveOnTheUiThreadInOrder)
{
    Messenger messenger;
    const EventChannel channel(messenger, "test/events");
    QList<int> received;
    bool onUiThread = true;
    auto subscription = channel.listen([&](const QVariantMap& e) {
        // Once false it stays false, so a single delivery on the wrong thread fails the test.
        onUiThread = onUiThread && QThread::currentThread() == messenger.thread();
        received << e.value("n").toInt();
    });

    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int n = 0; n < 100; ++n)
            channel.send({{"n", n}});
    }));
    worker->start();
    // Blocks this thread without turning its loop, so the 100 events wait in the queue until
    // drainEvents, and received is touched by one thread only.
    worker->wait();
    drainEvents();

    // Must hold before the loop below indexes the list.
    ASSERT_EQ(received.size(), 100);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(received[n], n);
    EXPECT_TRUE(onUiThread);
}

TEST(EventChannel, SubscriptionOutlivingTheMessengerIsHarmless)
{
    // Declared outside the block so that the messenger is destroyed first.
    EventSubscription subscription;
    {
        Messenger messenger;
        // The temporary channel is gone after this line, yet the subscription stays active, as it
        // depends on the messenger.
        subscription = EventChannel(messenger, "test/events").listen([](const QVariantMap&) {});
        EXPECT_TRUE(subscription.isActive());
    }
    EXPECT_FALSE(subscription.isActive());
    // Cancelling after the messenger's end must do nothing, and above all not reach for it.
    subscription.cancel();
}

} // namespace
} // namespace velmoria
