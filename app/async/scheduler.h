#pragma once

#include "models/date_time.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace velmoria {

// A single-shot call that can still be cancelled before it runs.
class ScheduledCall {
public:
    ScheduledCall() = default;
    void cancel() const
    {
        if (cancelled_)
            *cancelled_ = true;
    }
    bool isCancelled() const { return cancelled_ && *cancelled_; }

private:
    friend class Scheduler;
    explicit ScheduledCall(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
    std::shared_ptr<bool> cancelled_;
};

// Every wait of the game (fades, delays, timeouts, the splash) goes through a scheduler, so that
// tests run them in virtual time.
class Scheduler {
public:
    using Callback = std::function<void()>;

    virtual ~Scheduler() = default;

    // Runs the callback on a later turn of the event loop.
    virtual void post(Callback callback) = 0;
    // Runs the callback once after the delay unless cancelled first.
    ScheduledCall singleShot(std::chrono::milliseconds delay, Callback callback);
    // Resumes the awaiting coroutine after the delay.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);
    // Resumes the awaiting coroutine on a later turn of the event loop, after the work posted
    // before: what the loop has to do meanwhile (drawing a frame, a tap) gets its turn.
    QCoro::Task<> nextTurn();

    virtual TimePoint now() const = 0;
    qint64 millisecondsSinceEpoch() const;

protected:
    virtual void startTimer(std::chrono::milliseconds delay, Callback callback) = 0;

    static ScheduledCall makeCall(std::shared_ptr<bool> cancelled)
    {
        return ScheduledCall(std::move(cancelled));
    }
};

// The scheduler of the running game: Qt's timers and event loop, the system clock.
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT

public:
    explicit QtScheduler(QObject* parent = nullptr) : QObject(parent) {}

    void post(Callback callback) override;
    TimePoint now() const override;

protected:
    void startTimer(std::chrono::milliseconds delay, Callback callback) override;
};

} // namespace velmoria
