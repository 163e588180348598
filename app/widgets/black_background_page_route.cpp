/*
 * Builds the page fade's easing curve and samples it for the layer's opacity, clamping progress
 * outside 0 to 1 to the end states.
 */
#include "black_background_page_route.h"

#include <QPointF>

#include <algorithm>

namespace velmoria {

QEasingCurve BlackBackgroundPageRoute::easing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

double BlackBackgroundPageRoute::opacityAt(double progress)
{
    return easing().valueForProgress(std::clamp(progress, 0.0, 1.0));
}

} // namespace velmoria
