#include "navigation/frame_scheduler.h"

#include <QQuickWindow>
#include <QTimer>

namespace velmoria {

WindowFrameScheduler::WindowFrameScheduler(QQuickWindow* window, QObject* parent)
    : QObject(parent), window_(window)
{
    // The threaded render loop presents frames on its own thread: come back to this one.
    if (window)
        connect(window, &QQuickWindow::frameSwapped, this, &WindowFrameScheduler::runPending,
                Qt::QueuedConnection);
}

void WindowFrameScheduler::addPostFrameCallback(Callback callback)
{
    pending_.push_back(std::move(callback));
    if (window_ && window_->isExposed()) {
        window_->update();
        return;
    }
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, this, &WindowFrameScheduler::runPending);
    }
}

void WindowFrameScheduler::runPending()
{
    flushQueued_ = false;
    // Callbacks added while these run wait for the next frame.
    std::vector<Callback> due = std::exchange(pending_, {});
    for (Callback& callback : due)
        callback();
}

} // namespace velmoria
