/*
 * Builds cancellable calls and awaitable waits on what a concrete scheduler supplies: posting, a
 * timer and a clock. The Qt one takes them from the event loop and the system clock.
 */
#include "scheduler.h"

#include "async/completion.h"

#include <QMetaObject>
#include <QTimer>

namespace velmoria {

namespace {

struct SleepAwaiter {
    Scheduler* scheduler;
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        scheduler->singleShot(delay, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

ScheduledCall Scheduler::singleShot(std::chrono::milliseconds delay, Callback callback)
{
    // Shared by the timer's callback and the returned handle: cancelling leaves the timer running
    // and only makes its callback do nothing when it fires.
    auto cancelled = std::make_shared<bool>(false);
    startTimer(delay, [cancelled, callback = std::move(callback)] {
        if (!*cancelled)
            callback();
    });
    return makeCall(std::move(cancelled));
}

QCoro::Task<> Scheduler::sleep(std::chrono::milliseconds delay)
{
    co_await SleepAwaiter{this, delay};
}

QCoro::Task<> Scheduler::nextTurn()
{
    const Completion<bool> turn;
    // Takes two steps: the posted callback completes the value, which in turn queues the
    // resumption behind whatever was posted meanwhile.
    post([turn] { turn.complete(true); });
    co_await turn;
}

qint64 Scheduler::millisecondsSinceEpoch() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
}

void QtScheduler::post(Callback callback)
{
    QMetaObject::invokeMethod(this, std::move(callback), Qt::QueuedConnection);
}

TimePoint QtScheduler::now() const
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

void QtScheduler::startTimer(std::chrono::milliseconds delay, Callback callback)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(callback));
}

} // namespace velmoria
