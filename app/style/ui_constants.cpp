#include "ui_constants.h"

#include "style/ui_colors.h"

namespace velmoria {

ButtonStyle UiConstants::primaryButtonStyle()
{
    ButtonStyle style;
    style.backgroundColor = UiColors::blue();
    style.foregroundColor = Qt::white;
    style.shape = cardShape();
    style.elevation = 2.0;
    style.shadowColor = QColor::fromRgba(0x4D000000);
    // 0xFF1976D2 at alpha 0.1.
    style.overlayColor = QColor::fromRgba(0x1A1976D2);
    style.padding = QMarginsF(24.0, 0.0, 24.0, 0.0);
    return style;
}

ButtonStyle UiConstants::primaryButtonStyleWithPadding(const QMarginsF& insets)
{
    ButtonStyle style = primaryButtonStyle();
    style.padding = insets;
    return style;
}

ButtonStyle UiConstants::primaryButtonStyleWithPadding(double left, double top, double right,
                                                       double bottom)
{
    return primaryButtonStyleWithPadding(QMarginsF(left, top, right, bottom));
}

} // namespace velmoria
