#pragma once

#include <QPointF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

// Where the main window opens, judged against the displays the platform reports. Never fails:
// when the displays cannot be asked the window manager centres the window itself.
class WindowUtils {
public:
    // The saved position when the saved rectangle still overlaps a display, else the position
    // that centres the window on the primary display's visible area. None when the primary
    // display has no visible size or cannot be asked, so the window manager centres it.
    static QCoro::Task<std::optional<QPointF>> adjustWindowPosition(std::optional<double> savedX,
                                                                    std::optional<double> savedY,
                                                                    double windowWidth,
                                                                    double windowHeight);

    // True when the rectangle overlaps the visible area of at least one display; a rectangle
    // that only touches an edge does not. False when the displays cannot be asked.
    static QCoro::Task<bool> isWindowOnScreen(double x, double y, double width, double height);

    // One side of the window at start: the saved length, raised to the minimum when it is
    // smaller; the minimum when none is saved or the saved value is not a finite number.
    static double windowSide(std::optional<double> saved, double minimum);
};

} // namespace velmoria
