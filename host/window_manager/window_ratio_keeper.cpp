/*
 * Restores a window's width-to-height ratio once resizing has paused. Size changes reach
 * onResized, which starts the timer, and its timeout runs correct. lastSize_ is the baseline that
 * shows which side changed more.
 */
#include "window_ratio_keeper.h"

#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace velmoria {

WindowRatioKeeper::WindowRatioKeeper(QWindow& window, std::chrono::milliseconds settleDelay)
    : window_(&window)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleDelay);
    connect(&settle_, &QTimer::timeout, this, &WindowRatioKeeper::correct);
    connect(&window, &QWindow::widthChanged, this, &WindowRatioKeeper::onResized);
    connect(&window, &QWindow::heightChanged, this, &WindowRatioKeeper::onResized);
}

void WindowRatioKeeper::setRatio(double ratio)
{
    ratio_ = ratio;
    // The window is not resized here; this size only becomes the new baseline.
    if (window_)
        lastSize_ = window_->size();
    if (ratio_ <= 0)
        settle_.stop();
}

void WindowRatioKeeper::onResized()
{
    // Starting a running timer restarts it, so a continuous drag is not corrected midway.
    if (ratio_ > 0)
        settle_.start();
}

void WindowRatioKeeper::correct()
{
    if (!window_ || ratio_ <= 0)
        return;
    const QSize current = window_->size();
    if (window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        lastSize_ = current;
        return;
    }

    const auto heightFor = [this](int width) { return int(std::lround(width / ratio_)); };
    const auto widthFor = [this](int height) { return int(std::lround(height * ratio_)); };
    // A pixel off is rounding, not a change of shape.
    if (std::abs(heightFor(current.width()) - current.height()) <= 1 &&
        current.width() >= window_->minimumWidth() &&
        current.height() >= window_->minimumHeight()) {
        lastSize_ = current;
        return;
    }
    // Compare the two changes in the same unit: a height change counts as the width it implies.
    const double widthChange = std::abs(current.width() - lastSize_.width());
    // At 16:9, going from 1280x720 to 1280x900 counts as 320 against 0, so the height wins and the
    // target is 1600x900.
    const double heightChange = std::abs(current.height() - lastSize_.height()) * ratio_;
    QSize target = widthChange >= heightChange
                       ? QSize(current.width(), heightFor(current.width()))
                       : QSize(widthFor(current.height()), current.height());

    // Raising the height second cannot narrow the target, so the minimum width still holds.
    const QSize minimum = window_->minimumSize();
    if (target.width() < minimum.width())
        target = QSize(minimum.width(), heightFor(minimum.width()));
    if (target.height() < minimum.height())
        target = QSize(widthFor(minimum.height()), minimum.height());

    lastSize_ = target;
    if (target != current)
        window_->resize(target);
}

} // namespace velmoria
