#pragma once

#include <coroutine>
#include <deque>
#include <utility>

namespace velmoria {

// Mutual exclusion between coroutines on the UI thread: a read-change-write sequence that
// suspends in between holds the lock, so another such sequence waits its turn instead of
// interleaving. Waiters get the lock in the order they asked.
class AsyncMutex {
public:
    class Lock {
    public:
        Lock(Lock&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
        Lock& operator=(Lock&&) = delete;
        Lock(const Lock&) = delete;
        ~Lock()
        {
            if (mutex_)
                mutex_->unlock();
        }

    private:
        friend class AsyncMutex;
        explicit Lock(AsyncMutex* mutex) : mutex_(mutex) {}
        AsyncMutex* mutex_;
    };

    class Awaiter {
    public:
        explicit Awaiter(AsyncMutex& mutex) : mutex_(&mutex) {}
        bool await_ready() const noexcept
        {
            if (mutex_->locked_)
                return false;
            mutex_->locked_ = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) { mutex_->waiters_.push_back(waiter); }
        Lock await_resume() const noexcept { return Lock(mutex_); }

    private:
        AsyncMutex* mutex_;
    };

    // co_await mutex.lock() gives a Lock that releases the mutex when it goes out of scope.
    [[nodiscard]] Awaiter lock() { return Awaiter(*this); }
    bool isLocked() const { return locked_; }

private:
    void unlock()
    {
        if (waiters_.empty()) {
            locked_ = false;
            return;
        }
        // The lock passes straight to the next waiter.
        const auto next = waiters_.front();
        waiters_.pop_front();
        next.resume();
    }

    bool locked_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

} // namespace velmoria
