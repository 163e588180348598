#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace velmoria::test {

// What became of a task watched by watchTask(): its result or failure once done. The watcher
// coroutine owns a share of it, so a test that gives up on a task leaves nothing dangling.
template<typename T>
struct TaskOutcome {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> result;
    std::exception_ptr failure;
    bool done = false;

    T take()
    {
        if (failure)
            std::rethrow_exception(failure);
        if constexpr (!std::is_void_v<T>)
            return std::move(*result);
    }
};

namespace detail {
template<typename T>
QCoro::Task<> watch(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->result = true;
        } else {
            outcome->result = co_await task;
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
}
} // namespace detail

template<typename T>
std::shared_ptr<TaskOutcome<T>> watchTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    detail::watch(std::move(task), outcome);
    return outcome;
}

} // namespace velmoria::test
