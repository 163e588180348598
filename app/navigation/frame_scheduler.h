#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QQuickWindow;

namespace velmoria {

// "After the frame": work that must wait until what the screen shows now has reached the
// window, such as a screen that shows its first state for one frame before deciding what to do.
class FrameScheduler {
public:
    using Callback = std::function<void()>;

    virtual ~FrameScheduler() = default;

    // Runs the callback once, after the next frame has been presented.
    virtual void addPostFrameCallback(Callback callback) = 0;
};

// The frames of the game's window. While the window is not exposed no frame will come, so the
// callbacks then run on the next turn of the event loop instead of waiting forever.
class WindowFrameScheduler final : public QObject, public FrameScheduler {
    Q_OBJECT

public:
    explicit WindowFrameScheduler(QQuickWindow* window, QObject* parent = nullptr);

    void addPostFrameCallback(Callback callback) override;

private:
    void runPending();

    QPointer<QQuickWindow> window_;
    std::vector<Callback> pending_;
    bool flushQueued_ = false;
};

} // namespace velmoria
