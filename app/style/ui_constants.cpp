/*
 * Builds the primary button's look from the shared colours and card shape; the padding overloads
 * start from it and replace only the insets.
 */
#include "ui_constants.h"

#include "style/ui_colors.h"

namespace velmoria {

ButtonStyle UiConstants::primaryButtonStyle()
{
    ButtonStyle style;
    style.backgroundColor = UiColors::primaryButtonBackground();
    style.foregroundColor = UiColors::primaryButtonForeground();
    // The radius comes from borderRadius(), so changing that also reshapes the buttons.
    style.shape = cardShape();
    style.elevation = 2.0;
    style.shadowColor = UiColors::primaryButtonShadow();
    style.overlayColor = UiColors::primaryButtonOverlay();
    style.padding = QMarginsF(24.0, 0.0, 24.0, 0.0);
    return style;
}

ButtonStyle UiConstants::primaryButtonStyleWithPadding(const QMarginsF& insets)
{
    ButtonStyle style = primaryButtonStyle();
    // Replaces all four insets, the default 24 left and right included.
    style.padding = insets;
    return style;
}

ButtonStyle UiConstants::primaryButtonStyleWithPadding(double left, double top, double right,
                                                       double bottom)
{
    return primaryButtonStyleWithPadding(QMarginsF(left, top, right, bottom));
}

} // namespace velmoria
