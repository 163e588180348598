/*
 * Drives a value to 1 through a chain of single-shot timers. animateToEnd records the start and
 * takes the first step at once; step then schedules itself again until the duration has passed.
 * value works from the clock while running and from the stored value otherwise, and stop freezes
 * it without reporting completion.
 */
#include "splash_animation.h"

#include <algorithm>

namespace velmoria {

SplashAnimation::SplashAnimation(Scheduler& scheduler, std::function<void()> changed,
                                 std::function<void()> completed)
    : scheduler_(scheduler), changed_(std::move(changed)), completed_(std::move(completed))
{
}

SplashAnimation::~SplashAnimation()
{
    nextStep_.cancel();
}

void SplashAnimation::animateToEnd(std::chrono::milliseconds duration, QEasingCurve curve)
{
    // value() still needs the old start, duration and curve, so it is read before they are
    // replaced.
    from_ = value();
    nextStep_.cancel();
    start_ = scheduler_.now();
    duration_ = duration;
    curve_ = std::move(curve);
    running_ = true;
    step();
}

void SplashAnimation::stop()
{
    // Taken while running_ is still true; afterwards value() would return the older value_.
    value_ = value();
    running_ = false;
    nextStep_.cancel();
}

double SplashAnimation::value() const
{
    if (!running_)
        return value_;
    const double progress = progressAt(scheduler_.now());
    // On a linear curve from 0.4, half the duration gives 0.4 + 0.6 * 0.5 = 0.7.
    return progress >= 1.0 ? 1.0 : from_ + (1.0 - from_) * curve_.valueForProgress(progress);
}

double SplashAnimation::progressAt(TimePoint time) const
{
    if (duration_.count() <= 0)
        return 1.0;
    return std::clamp(static_cast<double>((time - start_).count()) / duration_.count(), 0.0, 1.0);
}

void SplashAnimation::step()
{
    using namespace std::chrono;
    const TimePoint now = scheduler_.now();
    if (progressAt(now) < 1.0) {
        // Never past the end, so that the last step lands on it.
        const auto left = ceil<milliseconds>(duration_ - (now - start_));
        nextStep_ = scheduler_.singleShot(std::clamp(left, milliseconds(1), stepInterval),
                                          [this] { step(); });
        changed_();
        return;
    }
    // The final state is set before the callbacks, so changed_ already finds the value at 1 and
    // the run over.
    value_ = 1.0;
    running_ = false;
    changed_();
    completed_();
}

} // namespace velmoria
