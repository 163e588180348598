#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace velmoria {

// A value that arrives once, later, and that one coroutine can await. The awaiting coroutine
// resumes on a later turn of the event loop, never inside complete(), so whoever completes it
// finishes what it was doing first. Copies share the same value.
template<typename T>
class Completion {
public:
    Completion() : state_(std::make_shared<State>()) {}

    // Only the first call counts.
    void complete(T value) const
    {
        if (state_->value)
            return;
        state_->value = std::move(value);
        if (!state_->waiter)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state = state_] { std::exchange(state->waiter, {}).resume(); }, Qt::QueuedConnection);
    }

    bool isCompleted() const { return state_->value.has_value(); }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> awaiting) noexcept
            {
                state->waiter = awaiting;
            }
            T await_resume() const { return *state->value; }
        };
        return Awaiter{state_};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> state_;
};

} // namespace velmoria
