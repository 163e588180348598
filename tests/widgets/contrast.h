#pragma once

#include "widgets/view_helpers.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace velmoria::test {

// WCAG 2 relative luminance of an opaque colour.
inline double relativeLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour at that much of its own alpha laid over an opaque colour.
inline QColor over(const QColor& top, double opacity, const QColor& bottom)
{
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The item's opacity as drawn: its own times that of every ancestor.
inline double effectiveOpacity(const QQuickItem& item)
{
    double opacity = 1.0;
    for (const QQuickItem* at = &item; at != nullptr; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// The visible items under the root in the order they are painted: children of negative z
// before their parent, the others after it, each set by z and then in declaration order.
inline void paintOrder(QQuickItem* item, QList<QQuickItem*>& order)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : std::as_const(children)) {
        if (child->z() < 0)
            paintOrder(child, order);
    }
    order.append(item);
    for (QQuickItem* child : std::as_const(children)) {
        if (child->z() >= 0)
            paintOrder(child, order);
    }
}

// The colours that can lie behind the middle of the item: the rectangles painted before it
// there, laid one over the other. A picture among them (an image or a gradient) may hold any
// colour, so from there on both white and black are tried, the worst cases for light and for
// dark text. Shader effects (soft shadows, tints) are left out.
inline QList<QColor> backdropsOf(const QQuickItem& target)
{
    QList<QQuickItem*> order;
    paintOrder(target.window()->contentItem(), order);
    const QPointF middle = sceneRect(target).center();
    QList<QColor> backdrops{target.window()->color().isValid() ? target.window()->color()
                                                               : QColor(Qt::black)};
    for (QQuickItem* item : std::as_const(order)) {
        if (item == &target)
            break;
        if (!sceneRect(*item).contains(middle))
            continue;
        if (item->inherits("QQuickImage") ||
            QByteArray(item->metaObject()->className()).startsWith("GradientFill")) {
            backdrops = {QColor(Qt::white), QColor(Qt::black)};
        } else if (item->inherits("QQuickRectangle")) {
            const QColor color = item->property("color").value<QColor>();
            const double opacity = effectiveOpacity(*item);
            for (QColor& backdrop : backdrops)
                backdrop = over(color, opacity, backdrop);
        }
    }
    return backdrops;
}

// The least contrast of the item's colour, as drawn, against what can lie behind it.
inline double shownContrast(const QQuickItem& item)
{
    const QColor color = item.property("color").value<QColor>();
    const double opacity = effectiveOpacity(item);
    double least = 21.0;
    for (const QColor& backdrop : backdropsOf(item))
        least = std::min(least, contrastRatio(over(color, opacity, backdrop), backdrop));
    return least;
}

// The text's size as drawn in the window, in device pixels.
inline double shownPixelSize(const QQuickItem& item)
{
    const double scale = item.mapRectToScene(QRectF(0, 0, 1, 1)).height() *
                         item.window()->effectiveDevicePixelRatio();
    return item.property("font").value<QFont>().pixelSize() * scale;
}

// How tall the text's capitals (and figures) stand as drawn in the window, in device pixels: what
// the eye reads by, where a font's pixel size also counts the room above and below the letters.
inline double shownCapitalHeight(const QQuickItem& item)
{
    const double scale = item.mapRectToScene(QRectF(0, 0, 1, 1)).height() *
                         item.window()->effectiveDevicePixelRatio();
    return QFontMetricsF(item.property("font").value<QFont>()).capHeight() * scale;
}

inline bool isGlyph(const QQuickItem& item)
{
    return item.property("font").value<QFont>().family() == QLatin1String("Material Icons");
}

// What the item needs: 3:1 for a glyph and for large text (24 device pixels, or 18.66 bold),
// 4.5:1 for any other text, its size taken as drawn in the window.
inline double neededContrast(const QQuickItem& item)
{
    if (isGlyph(item))
        return 3.0;
    const double pixels = shownPixelSize(item);
    const bool large =
        pixels >= 24.0 ||
        (pixels >= 18.66 && item.property("font").value<QFont>().weight() >= QFont::Bold);
    return large ? 3.0 : 4.5;
}

} // namespace velmoria::test
