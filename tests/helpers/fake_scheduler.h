#pragma once

#include "async/scheduler.h"

#include <chrono>
#include <deque>
#include <map>
#include <utility>

namespace velmoria::test {

// Virtual time for tests: nothing waits real time. Timers run in the order they fall due
// (ties in the order they were started), and between them the posted work of the scheduler and
// of Qt's event queue (channel answers, queued signals) runs to quiet.
class FakeScheduler final : public Scheduler {
public:
    // Default start: 2025-04-01 00:00:00 UTC.
    explicit FakeScheduler(TimePoint start = TimePoint(std::chrono::seconds(1743465600)));

    void post(Callback callback) override;
    TimePoint now() const override { return now_; }

    // Moves virtual time forward by the given amount, running everything that falls due.
    void advance(std::chrono::milliseconds by);
    // Runs posted work until none is left, without moving time.
    void flush();
    // Jumps to the next timer and runs it with what it posts; false when no timer is pending.
    bool advanceToNextTimer();

    std::size_t pendingTimers() const { return timers_.size(); }
    std::chrono::milliseconds elapsed() const;

protected:
    void startTimer(std::chrono::milliseconds delay, Callback callback) override;

private:
    TimePoint start_;
    TimePoint now_;
    std::uint64_t nextSequence_ = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, Callback> timers_;
    std::deque<Callback> posted_;
};

} // namespace velmoria::test
