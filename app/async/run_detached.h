#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace velmoria {

class Scheduler;

// Starts a task that nobody awaits. Its failure is logged with the given description instead of
// vanishing with the task.
void runDetached(QCoro::Task<> task, const QString& what);

// Awaits the task for at most the limit: true when it ended within it (a failure counts as an
// end), false when the limit came first. A task still running then runs on unawaited, as
// runDetached would run it. Never fails.
QCoro::Task<bool> awaitWithin(Scheduler& scheduler, std::chrono::milliseconds limit,
                              QCoro::Task<> task, QString what);

// Lets a coroutine inside an object that can be destroyed tell, after each co_await, whether the
// object is still there. The object holds an AliveToken; the coroutine copies its guard() first.
class AliveGuard {
public:
    bool isAlive() const { return !alive_.expired(); }
    explicit operator bool() const { return isAlive(); }

private:
    friend class AliveToken;
    explicit AliveGuard(std::weak_ptr<const bool> alive) : alive_(std::move(alive)) {}
    std::weak_ptr<const bool> alive_;
};

class AliveToken {
public:
    AliveToken() = default;
    AliveToken(const AliveToken&) = delete;
    AliveToken& operator=(const AliveToken&) = delete;

    AliveGuard guard() const { return AliveGuard(alive_); }

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace velmoria
