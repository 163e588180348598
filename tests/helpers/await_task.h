#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace velmoria::test {

// Runs the event loop until the task has finished and returns its result, rethrowing its
// exception. Fails after a generous limit so that a task that never ends fails the test
// instead of hanging it.
template<typename T>
T awaitTask(QCoro::Task<T> task, int limitMs = 5000)
{
    constexpr bool isVoid = std::is_void_v<T>;
    std::optional<std::conditional_t<isVoid, bool, T>> result;
    std::exception_ptr failure;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (isVoid) {
                co_await task;
                result = true;
            } else {
                result = co_await task;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    QElapsedTimer clock;
    clock.start();
    while (!done) {
        if (clock.elapsed() > limitMs)
            throw std::runtime_error("task did not finish");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!isVoid)
        return std::move(*result);
}

// Delivers everything already posted to the event loop.
inline void drainEvents()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace velmoria::test
