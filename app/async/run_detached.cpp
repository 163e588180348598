/*
 * Runs tasks that no caller awaits and puts a time limit on those that one does. Both ways go
 * through a wrapper that logs what the task throws; the limit is a race between the task's end and
 * a timer, settled by whichever completes a shared value first.
 */
#include "run_detached.h"

#include "async/completion.h"
#include "async/scheduler.h"
#include "models/errors.h"

#include <QDebug>

namespace velmoria {

namespace {

QCoro::Task<> guarded(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning().noquote() << what << "failed:" << errorText(error);
    } catch (...) {
        qWarning().noquote() << what << "failed with an unknown error";
    }
}

// Completes `ended` once the task has ended, however it ended.
QCoro::Task<> reportEnd(QCoro::Task<> task, Completion<bool> ended)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // Completed before the rethrow, so a failed task counts as ended at once, while its
        // exception travels on to the wrapper that logs it.
        ended.complete(true);
        throw;
    }
    ended.complete(true);
}

} // namespace

void runDetached(QCoro::Task<> task, const QString& what)
{
    // The wrapper keeps running after its Task object is dropped here.
    guarded(std::move(task), what);
}

QCoro::Task<bool> awaitWithin(Scheduler& scheduler, std::chrono::milliseconds limit,
                              QCoro::Task<> task, QString what)
{
    const Completion<bool> ended;
    runDetached(reportEnd(std::move(task), ended), what);
    const ScheduledCall limitReached =
        scheduler.singleShot(limit, [ended] { ended.complete(false); });
    const bool inTime = co_await ended;
    limitReached.cancel();
    co_return inTime;
}

} // namespace velmoria
