/*
 * Checks that the fake scheduler runs timers, posted work and sleeping coroutines in a fixed order
 * on a virtual clock, which moves only through advance() and runTask(). The other tests cover a
 * detached task, whose failure must end in the log, and a guard that tells whether its owner still
 * exists.
 */
#include "async/run_detached.h"
#include "helpers/fake_scheduler.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "models/errors.h"

#include <gtest/gtest.h>

#include <QMetaObject>

namespace velmoria {
namespace {

using namespace std::chrono_literals;
using test::FakeScheduler;
using test::runTask;

// Two timers due at the same time do not run back to back: what 10a posts and queues runs before
// 10b, although 10b was scheduled first. The 5 ms timer set at 10 ms is due at 15, so the advance
// to 25 still reaches it, while the one at 30 waits.
TEST(FakeScheduler, RunsTimersInDueOrderWithPostedWorkBetween)
{
    FakeScheduler scheduler;
    QStringList log;
    QObject context;
    scheduler.singleShot(30ms, [&] { log << "30"; });
    scheduler.singleShot(10ms, [&] {
        log << "10a";
        scheduler.post([&] { log << "posted by 10a"; });
        QMetaObject::invokeMethod(
            &context, [&] { log << "queued by 10a"; }, Qt::QueuedConnection);
        scheduler.singleShot(5ms, [&] { log << "15"; });
    });
    scheduler.singleShot(10ms, [&] { log << "10b"; });
    const ScheduledCall cancelled = scheduler.singleShot(20ms, [&] { log << "20"; });
    scheduler.post([&] { log << "posted"; });
    cancelled.cancel();

    scheduler.advance(25ms);
    EXPECT_EQ(log, (QStringList{"posted", "10a", "queued by 10a", "posted by 10a", "10b", "15"}));
    EXPECT_EQ(scheduler.elapsed(), 25ms);

    scheduler.advance(5ms);
    EXPECT_EQ(log.last(), "30");
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

QCoro::Task<int> countdown(Scheduler& scheduler, QStringList& log)
{
    for (int left = 3; left > 0; --left) {
        // The remainder is the time since the start, 0, 100 and 200, as long as the fake clock
        // begins on a whole second.
        log << QString::number(scheduler.millisecondsSinceEpoch() % 1000);
        co_await scheduler.sleep(100ms);
    }
    co_return 42;
}

TEST(FakeScheduler, SleepsInVirtualTime)
{
    FakeScheduler scheduler;
    QStringList log;
    EXPECT_EQ(runTask(scheduler, countdown(scheduler, log)), 42);
    EXPECT_EQ(log, (QStringList{"0", "100", "200"}));
    EXPECT_EQ(scheduler.elapsed(), 300ms);
}

QCoro::Task<> failAfter(Scheduler& scheduler, std::chrono::milliseconds delay)
{
    co_await scheduler.sleep(delay);
    throw VelmoriaException(QStringLiteral("boom"));
}

TEST(FakeScheduler, RunTaskRethrowsAndReportsAStuckTask)
{
    FakeScheduler scheduler;
    EXPECT_THROW(runTask(scheduler, failAfter(scheduler, 10ms)), VelmoriaException);

    // Waits on something outside the scheduler; released afterwards so that nothing leaks.
    std::coroutine_handle<> parked;
    struct Parked {
        std::coroutine_handle<>* slot;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { *slot = waiter; }
        void await_resume() const noexcept {}
    };
    auto stuck = [](Parked parkedAt) -> QCoro::Task<> { co_await parkedAt; };
    // The task is suspended with no timer left that could wake it, so runTask throws instead of
    // waiting forever.
    EXPECT_THROW(runTask(scheduler, stuck(Parked{&parked})), std::runtime_error);
    ASSERT_TRUE(parked);
    parked.resume();
}

// Global because qInstallMessageHandler takes a plain function, which cannot carry any state.
QStringList capturedWarnings;

void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        capturedWarnings << message;
}

TEST(RunDetached, LogsTheFailureOfATaskNobodyAwaits)
{
    FakeScheduler scheduler;
    capturedWarnings.clear();
    const auto previous = qInstallMessageHandler(captureWarning);

    runDetached(failAfter(scheduler, 50ms), QStringLiteral("Saving the window size"));
    EXPECT_TRUE(capturedWarnings.isEmpty());
    scheduler.advance(50ms);

    qInstallMessageHandler(previous);
    EXPECT_EQ(capturedWarnings, (QStringList{"Saving the window size failed: Exception: boom"}));
}

TEST(AliveGuard, TellsWhetherItsOwnerIsGone)
{
    auto token = std::make_unique<AliveToken>();
    const AliveGuard guard = token->guard();
    EXPECT_TRUE(guard);
    token.reset();
    EXPECT_FALSE(guard);
    // The temporary token is destroyed at the end of this statement, so the guard has outlived its
    // owner by the next line.
    const AliveGuard orphan = AliveToken().guard();
    EXPECT_FALSE(orphan);
}

} // namespace
} // namespace velmoria
