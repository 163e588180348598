#include "fake_scheduler.h"

#include <QCoreApplication>

#include <QEvent>

#include <algorithm>
#include <utility>

#include <stdexcept>

namespace velmoria::test {

FakeScheduler::FakeScheduler(TimePoint start) : start_(start), now_(start) {}

void FakeScheduler::post(Callback callback)
{
    posted_.push_back(std::move(callback));
}

void FakeScheduler::startTimer(std::chrono::milliseconds delay, Callback callback)
{
    const TimePoint due = now_ + std::max(delay, std::chrono::milliseconds(0));
    timers_.emplace(std::pair{due, nextSequence_++}, std::move(callback));
}

namespace {

// Counts the events Qt delivers: an event filter on the application sees every event of the UI
// thread.
class EventCounter : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int take() { return std::exchange(count_, 0); }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++count_;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace

void FakeScheduler::flush()
{
    // Qt keeps what is posted while it delivers (a channel's answer to a call it is handling) for
    // its next pass, so passes go on until one delivers nothing and no work of ours waits.
    // Bounded, so that work which keeps posting itself fails the test instead of hanging it.
    EventCounter delivered;
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (posted_.empty()) {
            if (delivered.take() == 0)
                return;
            continue;
        }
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
