#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <chrono>

class QWindow;

namespace velmoria {

// Holds a window's width-to-height ratio when the user resizes it. A drag of the border
// arrives as a burst of resizes, so the size is corrected once, after the burst has settled:
// the side that changed more is kept and the other follows, never below the minimum size.
// Maximised and full-screen windows are left to the window manager.
class WindowRatioKeeper : public QObject {
    Q_OBJECT

public:
    WindowRatioKeeper(QWindow& window, std::chrono::milliseconds settleDelay);

    // width / height; 0 stops holding a ratio.
    void setRatio(double ratio);
    double ratio() const { return ratio_; }

private:
    void onResized();
    void correct();

    QPointer<QWindow> window_;
    QTimer settle_;
    double ratio_ = 0;
    QSize lastSize_; // the size the last correction left, to tell which side the user moved
};

} // namespace velmoria
