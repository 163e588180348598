#pragma once

#include "style/palette_colors.h"

namespace velmoria {

// The colours of the dialogs and what shows in them: the panel, its icon and buttons, the
// icons the screens give their dialogs, the sheet, the plain alert, the save-name field, the
// choice dialog and the MOD check's alert.
struct DialogColors : PaletteColors {
    // The dialog: the scrim over the screens, the black that darkens the blurred screens behind
    // the panel as the scrim does, the panel's shadow (cast by a black shape), its face (a dark
    // diagonal gradient with a faint white border), its texts and its buttons' shadow and texts.
    static QColor dialogScrim() { return QColor::fromRgbF(0, 0, 0, 0.6); }
    static QColor dialogBackdropShade() { return Qt::black; }
    static QColor dialogShadowShape() { return Qt::black; }
    static QColor dialogShadow() { return QColor::fromRgbF(0, 0, 0, 0.5); }
    static QColor dialogPanelGradientStart() { return dialogPanelFace(0.95); }
    static QColor dialogPanelGradientEnd() { return dialogPanelFace(0.85); }
    static QColor dialogPanelBorder() { return QColor::fromRgbF(1, 1, 1, 0.2); }
    static QColor dialogTitle() { return Qt::white; }
    static QColor dialogTitleShadow() { return QColor::fromRgbF(0, 0, 0, 0.3); }
    static QColor dialogMessage() { return QColor::fromRgbF(1, 1, 1, 0.95); }
    static QColor dialogActionShadow() { return QColor::fromRgbF(0, 0, 0, 0.4); }
    static QColor dialogActionIcon() { return Qt::white; }
    static QColor dialogActionLabel() { return QColor::fromRgbF(1, 1, 1, 0.7); }
    // The circle around a dialog's icon, in the icon's colour: a gradient from alpha 0.3 to 0.1
    // inside a ring at 0.5.
    static QColor dialogIconCircleStart(const QColor& icon) { return withAlphaF(icon, 0.3); }
    static QColor dialogIconCircleEnd(const QColor& icon) { return withAlphaF(icon, 0.1); }
    static QColor dialogIconRing(const QColor& icon) { return withAlphaF(icon, 0.5); }
    // A dialog's buttons by role: background, hovered background and border. A destructive one is
    // red; a primary one the accent blue, slightly clearer when hovered; any other a faint white.
    static QColor destructiveActionBackground() { return QColor::fromRgba(0xFFD32F2F); }
    static QColor destructiveActionHoveredBackground() { return QColor::fromRgba(0xFFE53935); }
    static QColor destructiveActionBorder() { return QColor::fromRgba(0xFFEF5350); }
    static QColor primaryActionBackground() { return blue(); }
    static QColor primaryActionHoveredBackground() { return withOpacity(blue(), 0.9); }
    static QColor primaryActionBorder() { return withOpacity(blue(), 0.5); }
    static QColor plainActionBackground() { return withOpacity(Qt::white, 0.1); }
    static QColor plainActionHoveredBackground() { return withOpacity(Qt::white, 0.15); }
    static QColor plainActionBorder() { return withOpacity(Qt::white, 0.3); }

    // The icons of the dialogs around saving: the save-name dialog and the saved answer, a save's
    // warning, the failures of saving and of reading the saves, the name dialog over a used
    // slot, and the autosave's notice.
    static QColor saveDialogIcon() { return QColor::fromRgba(0xFF66BB6A); }
    static QColor saveWarningDialogIcon() { return QColor::fromRgba(0xFFFFB74D); }
    static QColor saveErrorDialogIcon() { return QColor::fromRgba(0xFFEF5350); }
    static QColor overwriteDialogIcon() { return QColor::fromRgba(0xFFFFB74D); }
    static QColor autoSaveDialogIcon() { return blue(); }
    // The icon of the hub's question before it returns to the title.
    static QColor returnToTitleDialogIcon() { return QColor::fromRgba(0xFFFFB74D); }
    // The icons of location selection's confirmations: Skip's in orange, the return to the
    // title's warning in red.
    static QColor skipConfirmIcon() { return QColor::fromRgba(0xFFFF9800); }
    static QColor returnToTitleWarningIcon() { return QColor::fromRgba(0xFFEF5350); }

    // The bottom sheet: the theme's light surface under the scrim of a dialog.
    static QColor sheetBackground() { return Qt::white; }
    static QColor sheetText() { return QColor::fromRgba(0xDD000000); }
    // The plain alert: the theme's light surface, dark texts and blue text buttons with a faint
    // blue wash while pressed.
    static QColor alertSurface() { return Qt::white; }
    static QColor alertTitle() { return QColor::fromRgba(0xDD000000); }
    static QColor alertText() { return QColor::fromRgba(0xFF424242); }
    static QColor alertAction() { return QColor::fromRgba(0xFF1565C0); }
    static QColor alertActionPressed() { return QColor::fromRgba(0x1F1565C0); }
    // The save-name field: white text on a faint white fill, the orange overwrite note.
    static QColor saveNameText() { return Qt::white; }
    static QColor saveNameFill() { return QColor::fromRgbF(1, 1, 1, 0.1); }
    static QColor saveNameOutline() { return QColor::fromRgbF(1, 1, 1, 0.5); }
    static QColor saveNameHint() { return QColor::fromRgbF(1, 1, 1, 0.5); }
    static QColor saveNameNote() { return withAlphaF(QColor::fromRgba(0xFFFFB74D), 0.9); }

    // The choice dialog: a darker barrier than other dialogs, since the scene stays behind it;
    // items brighten under the pointer.
    static QColor choiceDialogScrim() { return QColor::fromRgbF(0, 0, 0, 0.7); }
    static QColor choiceDialogIcon() { return blue(); }
    static QColor choiceItemBackground() { return withOpacity(Qt::white, 0.08); }
    static QColor choiceItemHoveredBackground() { return withOpacity(Qt::white, 0.18); }
    static QColor choiceItemBorder() { return withOpacity(Qt::white, 0.25); }
    static QColor choiceItemHoveredBorder() { return withOpacity(Qt::white, 0.6); }
    static QColor choiceBadge() { return withOpacity(blue(), 0.6); }
    static QColor choiceBadgeHovered() { return blue(); }
    static QColor choiceRipple() { return withOpacity(Qt::white, 0.15); }

    // The MOD check's alert icon and its card: red for errors, orange for warnings, a white card
    // with a near-black title, the findings in darker shades of the icon's red and orange and a
    // grey count of the rest, each deep enough to read on white (6:1 and more).
    static QColor alertError() { return errorRed(); }
    static QColor alertWarning() { return QColor::fromRgba(0xFFFF9800); }
    static QColor alertCard() { return Qt::white; }
    static QColor alertTitleText() { return QColor::fromRgba(0xDD000000); }
    static QColor alertErrorText() { return QColor::fromRgba(0xFFB71C1C); }
    static QColor alertWarningText() { return QColor::fromRgba(0xFF9A4E00); }
    static QColor alertMoreText() { return QColor::fromRgba(0xFF616161); }
    // The soft black shadow under the icon and the card.
    static QColor alertShadow() { return QColor::fromRgba(0x42000000); }

private:
    static QColor dialogPanelFace(double alpha)
    {
        const float grey = float(0x2D / 255.0);
        return QColor::fromRgbF(grey, grey, grey, float(alpha));
    }
};

} // namespace velmoria
