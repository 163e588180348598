/*
 * Paints a rectangle from stored colours and two stored points. A setter given a new value keeps
 * it, signals the change and asks for a repaint with update(); the drawing itself happens later in
 * paint().
 */
#include "gradient_fill.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

namespace velmoria {

GradientFill::GradientFill(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void GradientFill::setColors(const QVariantList& colors)
{
    if (colors == colors_)
        return;
    colors_ = colors;
    emit colorsChanged();
    update();
}

void GradientFill::setStart(QPointF start)
{
    if (start == start_)
        return;
    start_ = start;
    emit startChanged();
    update();
}

void GradientFill::setEnd(QPointF end)
{
    if (end == end_)
        return;
    end_ = end;
    emit endChanged();
    update();
}

void GradientFill::paint(QPainter* painter)
{
    if (colors_.isEmpty())
        return;
    const QRectF area(0, 0, width(), height());
    if (colors_.size() == 1) {
        painter->fillRect(area, colors_.first().value<QColor>());
        return;
    }
    // Scales a fraction to item pixels: (0.5, 1.0) in an area of 200 by 100 becomes (100, 100).
    const auto at = [&area](QPointF fraction) {
        return QPointF(fraction.x() * area.width(), fraction.y() * area.height());
    };
    QLinearGradient gradient(at(start_), at(end_));
    const qsizetype last = colors_.size() - 1;
    // At least two colours remain here, so the divisor is never 0; three colours land at 0, 0.5
    // and 1.
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(double(i) / double(last), colors_.at(i).value<QColor>());
    painter->fillRect(area, gradient);
}

} // namespace velmoria
