#include "ui_colors.h"

namespace velmoria {

namespace {

TextStyle shadowedStyle(double size, int weight, const QColor& color, double blur)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    style.shadowColor = UiColors::textShadow();
    style.shadowOffset = QPointF(1.0, 1.0);
    style.shadowBlur = blur;
    return style;
}

} // namespace

double TextStyle::shadowRadius() const
{
    if (shadowBlur <= 0.0)
        return 0.0;
    // A blur of b is a Gaussian of deviation 0.57735 b + 0.5; Qt's drop shadow spreads a radius r
    // over a deviation of (r + 1) / 3.3333.
    const double deviation = 0.57735 * shadowBlur + 0.5;
    return deviation * 3.3333 - 1.0;
}

TextStyle UiColors::headingTextStyle(double size)
{
    return shadowedStyle(size, 700, brightText(), 3.0);
}

TextStyle UiColors::bodyTextStyle(double size, int weight)
{
    return shadowedStyle(size, weight, brightText(), 2.0);
}

TextStyle UiColors::lightTextStyle(double size)
{
    return shadowedStyle(size, 400, dimmedText(), 2.0);
}

} // namespace velmoria
