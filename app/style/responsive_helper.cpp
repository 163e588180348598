/*
 * Holds one design resolution for the process and turns it into the factor that fits the design
 * canvas to a window. getScale() takes the size of the item's window, scaleFor() turns away
 * unusable sizes, and stretchCanvas() gives the canvas the window's aspect before the division.
 * The state sits in the object that instance() makes on first use, so C++ and QML see the same
 * value.
 */
#include "responsive_helper.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace velmoria {

ResponsiveHelper* ResponsiveHelper::instance()
{
    // Static: QML makes its singletons by type through create(), where no owner can hand one in.
    static ResponsiveHelper* const helper = new ResponsiveHelper;
    return helper;
}

ResponsiveHelper* ResponsiveHelper::create(QQmlEngine*, QJSEngine*)
{
    ResponsiveHelper* helper = instance();
    // Without this the engine would own the object that create() returns and delete it, while
    // instance() still hands it out.
    QQmlEngine::setObjectOwnership(helper, QQmlEngine::CppOwnership);
    return helper;
}

QSizeF ResponsiveHelper::getDesignResolution()
{
    return instance()->designResolution_.value_or(defaultDesignResolution);
}

void ResponsiveHelper::setDesignResolution(std::optional<QSizeF> resolution)
{
    ResponsiveHelper* helper = instance();
    // Read through the getter, so going from none to an explicit 1920 x 1080 emits nothing.
    const QSizeF before = getDesignResolution();
    helper->designResolution_ = resolution;
    // A NaN side never equals itself: that is a change too, and harmless to announce.
    if (getDesignResolution() != before)
        emit helper->designResolutionChanged();
}

double ResponsiveHelper::getScale(QQuickItem* context)
{
    const QQuickWindow* window = context != nullptr ? context->window() : nullptr;
    if (window == nullptr)
        return 1.0;
    return scaleFor(getDesignResolution(), QSizeF(window->size()));
}

bool ResponsiveHelper::isValidSize(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 &&
           size.height() > 0;
}

QSizeF ResponsiveHelper::stretchCanvas(QSizeF design, QSizeF area)
{
    const double areaAspect = area.width() / area.height();
    const double designAspect = design.width() / design.height();
    // For a design of 1920 x 1080, an area of 2560 x 1080 widens the canvas to 2560 x 1080, and
    // one of 1024 x 768 heightens it to 1920 x 1440.
    if (areaAspect > designAspect)
        return {areaAspect * design.height(), design.height()};
    if (areaAspect < designAspect)
        return {design.width(), design.width() / areaAspect};
    return design;
}

double ResponsiveHelper::scaleFor(QSizeF design, QSizeF area)
{
    if (!isValidSize(design) || !isValidSize(area))
        return 1.0;
    const QSizeF canvas = stretchCanvas(design, area);
    // Both ratios agree but for rounding: 1024 / 1920 and 768 / 1440 are each about 0.533.
    return std::min(area.width() / canvas.width(), area.height() / canvas.height());
}

} // namespace velmoria
