#pragma once

#include "helpers/task_outcome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdexcept>

namespace velmoria::test {

// How long a wait for a condition may take before the test fails. A wait ends as soon as its
// condition holds, so the limit costs nothing when all is well; it only ends a test that would
// hang, and it is long enough for a busy two-core machine running a sanitized build.
inline constexpr int waitLimitMs = 60'000;

// Runs the real event loop until the task has finished and returns its result, rethrowing its
// failure. For code that waits on Qt's queue only (channels); waits of the game go through the
// scheduler and are run with runTask(). A task that never ends fails after the limit.
template<typename T>
T awaitTask(QCoro::Task<T> task, int limitMs = waitLimitMs)
{
    const auto outcome = watchTask(std::move(task));
    QElapsedTimer clock;
    clock.start();
    while (!outcome->done) {
        if (clock.elapsed() > limitMs)
            throw std::runtime_error("task did not finish");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return outcome->take();
}

// Runs the real event loop until the condition holds; false when it still fails after the limit.
template<typename Condition>
bool processEventsUntil(Condition condition, int limitMs = waitLimitMs)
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

// Delivers everything already posted to the event loop.
inline void drainEvents()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace velmoria::test
