#include "ui_colors.h"

namespace velmoria {

namespace {

// Black at alpha 0.87: the shadow under every text style.
constexpr QRgb textShadow = 0xDD000000;

TextStyle shadowedStyle(double size, int weight, QRgb color, double blur)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = QColor::fromRgba(color);
    style.shadowColor = QColor::fromRgba(textShadow);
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
    return shadowedStyle(size, 700, 0xFFFFFFFF, 3.0);
}

TextStyle UiColors::bodyTextStyle(double size, int weight)
{
    return shadowedStyle(size, weight, 0xFFFFFFFF, 2.0);
}

TextStyle UiColors::lightTextStyle(double size)
{
    return shadowedStyle(size, 400, 0xB3FFFFFF, 2.0);
}

} // namespace velmoria
