#pragma once

#include "async/scheduler.h"

#include <QEasingCurve>

#include <chrono>
#include <functional>

namespace velmoria {

// A value that runs to 1 along a curve, stepped on the scheduler's timers. The value is read from
// the scheduler's clock, so late timers never slow the run down, and the last step falls exactly
// on the end.
class SplashAnimation {
public:
    static constexpr std::chrono::milliseconds stepInterval{16};

    // `changed` after every step, `completed` once the value has reached 1.
    SplashAnimation(Scheduler& scheduler, std::function<void()> changed,
                    std::function<void()> completed);
    ~SplashAnimation();
    SplashAnimation(const SplashAnimation&) = delete;
    SplashAnimation& operator=(const SplashAnimation&) = delete;

    double value() const;
    bool isAnimating() const { return running_; }

    // From the current value to 1 over the duration, along the curve.
    void animateToEnd(std::chrono::milliseconds duration, QEasingCurve curve);
    void stop();

private:
    // The part of the duration gone by at that time, 0 to 1.
    double progressAt(TimePoint time) const;
    void step();

    Scheduler& scheduler_;
    std::function<void()> changed_;
    std::function<void()> completed_;
    // The value while not running.
    double value_ = 0.0;
    double from_ = 0.0;
    TimePoint start_;
    std::chrono::microseconds duration_{0};
    QEasingCurve curve_;
    ScheduledCall nextStep_;
    bool running_ = false;
};

} // namespace velmoria
