#include "fake_scheduler.h"

#include <QCoreApplication>

#include <algorithm>

#include <stdexcept>

namespace velmoria::test {

FakeScheduler::FakeScheduler(TimePoint start) : start_(start), now_(start) {}

void FakeScheduler::post(Callback callback) { posted_.push_back(std::move(callback)); }

void FakeScheduler::startTimer(std::chrono::milliseconds delay, Callback callback)
{
    const TimePoint due = now_ + std::max(delay, std::chrono::milliseconds(0));
    timers_.emplace(std::pair{due, nextSequence_++}, std::move(callback));
}

void FakeScheduler::flush()
{
    // Bounded, so that work which keeps posting itself fails the test instead of hanging it.
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (posted_.empty())
            return;
        Callback next = std::move(posted_.front());
        posted_.pop_front();
        next();
    }
    throw std::runtime_error("posted work never settles");
}

bool FakeScheduler::advanceToNextTimer()
{
    flush();
    if (timers_.empty())
        return false;
    auto first = timers_.begin();
    now_ = std::max(now_, first->first.first);
    Callback callback = std::move(first->second);
    timers_.erase(first);
    callback();
    flush();
    return true;
}

void FakeScheduler::advance(std::chrono::milliseconds by)
{
    const TimePoint target = now_ + by;
    flush();
    while (!timers_.empty() && timers_.begin()->first.first <= target)
        advanceToNextTimer();
    now_ = target;
    flush();
}

std::chrono::milliseconds FakeScheduler::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_);
}

} // namespace velmoria::test
