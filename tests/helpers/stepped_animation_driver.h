#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace velmoria::test {

// Animation time moved by the test instead of the clock, so that a QML animation stands where the
// test put it however busy the machine is. Installed for its whole life; make it once the first
// window exists, since a threaded render loop installs a driver of its own when it starts.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }
    SteppedAnimationDriver(const SteppedAnimationDriver&) = delete;
    SteppedAnimationDriver& operator=(const SteppedAnimationDriver&) = delete;

    // Moves animation time on in frames of at most 16 ms, delivering posted events before and
    // after each as the screen's frames would: an animation started since the last step, or by
    // another's end, gets its clock started before it is moved.
    void step(std::chrono::milliseconds by)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        for (qint64 left = by.count(); left > 0;) {
            const qint64 frame = std::min<qint64>(left, 16);
            elapsed_ += frame;
            left -= frame;
            advance();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }

    qint64 elapsed() const override { return elapsed_; }

protected:
    // Qt adds the time since each start of the driver to the time at which it started, so each
    // start counts from 0.
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
};

} // namespace velmoria::test
