#pragma once

#include "models/enums.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// How a piece of text looks: size in design units, weight (400 regular, 700 bold), colour and one
// soft drop shadow. ShadowText draws it.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(QPointF shadowOffset MEMBER shadowOffset)
    Q_PROPERTY(double shadowBlur MEMBER shadowBlur)
    // The radius of a Qt drop shadow that blurs as much as shadowBlur.
    Q_PROPERTY(double shadowRadius READ shadowRadius)

public:
    double size = 14.0;
    int weight = 400;
    QColor color = Qt::white;
    QColor shadowColor = Qt::transparent;
    QPointF shadowOffset;
    double shadowBlur = 0.0;

    double shadowRadius() const;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The one palette of the game: every colour a screen, widget or window shows, named by its role,
// and the shared text styles. QML reads the colours from here and spells none of its own. Colours
// are ARGB; those with a fractional alpha keep the exact value of the fraction.
class UiColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primaryLight READ primaryLight CONSTANT)
    Q_PROPERTY(QColor primaryMedium READ primaryMedium CONSTANT)
    Q_PROPERTY(QColor backgroundDark READ backgroundDark CONSTANT)
    Q_PROPERTY(QColor backgroundLight READ backgroundLight CONSTANT)
    Q_PROPERTY(QColor progressBarBackground READ progressBarBackground CONSTANT)
    Q_PROPERTY(
        QColor locationSelectionHeaderBackground READ locationSelectionHeaderBackground CONSTANT)
    Q_PROPERTY(QColor locationCardSelectedBackground READ locationCardSelectedBackground CONSTANT)
    Q_PROPERTY(QColor locationCardHoverSplash READ locationCardHoverSplash CONSTANT)
    Q_PROPERTY(QColor locationCardHoverHighlight READ locationCardHoverHighlight CONSTANT)
    Q_PROPERTY(QColor locationCardBackground READ locationCardBackground CONSTANT)
    Q_PROPERTY(QColor locationDescriptionText READ locationDescriptionText CONSTANT)
    Q_PROPERTY(QColor locationHintBadge READ locationHintBadge CONSTANT)
    Q_PROPERTY(QColor locationSelectionShade READ locationSelectionShade CONSTANT)
    Q_PROPERTY(QColor locationCounterBackground READ locationCounterBackground CONSTANT)
    Q_PROPERTY(QColor locationCounterBorder READ locationCounterBorder CONSTANT)
    Q_PROPERTY(QColor skipButtonBackground READ skipButtonBackground CONSTANT)
    Q_PROPERTY(QColor confirmButtonDisabled READ confirmButtonDisabled CONSTANT)
    Q_PROPERTY(QColor scrollArrowBackground READ scrollArrowBackground CONSTANT)
    Q_PROPERTY(QColor locationSelectionForeground READ locationSelectionForeground CONSTANT)
    Q_PROPERTY(QColor iconButtonForeground READ iconButtonForeground CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)

    Q_PROPERTY(QColor seedColor READ seedColor CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)

    Q_PROPERTY(QColor windowBackground READ windowBackground CONSTANT)
    Q_PROPERTY(QColor screenBackground READ screenBackground CONSTANT)
    Q_PROPERTY(QColor canvasBackground READ canvasBackground CONSTANT)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground CONSTANT)
    Q_PROPERTY(QColor pageBackdrop READ pageBackdrop CONSTANT)
    Q_PROPERTY(QColor hoverColor READ hoverColor CONSTANT)
    Q_PROPERTY(QColor splashColor READ splashColor CONSTANT)
    Q_PROPERTY(QColor highlightColor READ highlightColor CONSTANT)
    Q_PROPERTY(QColor buttonOverlayColor READ buttonOverlayColor CONSTANT)

    Q_PROPERTY(QColor startUpErrorIcon READ startUpErrorIcon CONSTANT)
    Q_PROPERTY(QColor makerPlaceholderText READ makerPlaceholderText CONSTANT)
    Q_PROPERTY(QColor titleLogoPlaceholderBackground READ titleLogoPlaceholderBackground CONSTANT)
    Q_PROPERTY(QColor titleLogoPlaceholderText READ titleLogoPlaceholderText CONSTANT)
    Q_PROPERTY(QColor progressSpinner READ progressSpinner CONSTANT)
    Q_PROPERTY(QColor disabledButtonBackground READ disabledButtonBackground CONSTANT)
    Q_PROPERTY(QColor disabledButtonForeground READ disabledButtonForeground CONSTANT)
    Q_PROPERTY(QColor disabledIconForeground READ disabledIconForeground CONSTANT)
    Q_PROPERTY(QColor textPlate READ textPlate CONSTANT)
    Q_PROPERTY(QColor noticeText READ noticeText CONSTANT)

    Q_PROPERTY(QColor dropdownBackground READ dropdownBackground CONSTANT)
    Q_PROPERTY(QColor dropdownBorder READ dropdownBorder CONSTANT)
    Q_PROPERTY(QColor dropdownText READ dropdownText CONSTANT)
    Q_PROPERTY(QColor dropdownArrow READ dropdownArrow CONSTANT)
    Q_PROPERTY(QColor dropdownListBackground READ dropdownListBackground CONSTANT)

    Q_PROPERTY(QColor dialogScrim READ dialogScrim CONSTANT)
    Q_PROPERTY(QColor dialogBackdropShade READ dialogBackdropShade CONSTANT)
    Q_PROPERTY(QColor dialogShadowShape READ dialogShadowShape CONSTANT)
    Q_PROPERTY(QColor dialogShadow READ dialogShadow CONSTANT)
    Q_PROPERTY(QColor dialogPanelGradientStart READ dialogPanelGradientStart CONSTANT)
    Q_PROPERTY(QColor dialogPanelGradientEnd READ dialogPanelGradientEnd CONSTANT)
    Q_PROPERTY(QColor dialogPanelBorder READ dialogPanelBorder CONSTANT)
    Q_PROPERTY(QColor dialogTitle READ dialogTitle CONSTANT)
    Q_PROPERTY(QColor dialogTitleShadow READ dialogTitleShadow CONSTANT)
    Q_PROPERTY(QColor dialogMessage READ dialogMessage CONSTANT)
    Q_PROPERTY(QColor dialogActionShadow READ dialogActionShadow CONSTANT)
    Q_PROPERTY(QColor dialogActionIcon READ dialogActionIcon CONSTANT)
    Q_PROPERTY(QColor dialogActionLabel READ dialogActionLabel CONSTANT)
    Q_PROPERTY(QColor brightText READ brightText CONSTANT)
    Q_PROPERTY(QColor sheetBackground READ sheetBackground CONSTANT)
    Q_PROPERTY(QColor sheetText READ sheetText CONSTANT)
    Q_PROPERTY(QColor alertSurface READ alertSurface CONSTANT)
    Q_PROPERTY(QColor alertTitle READ alertTitle CONSTANT)
    Q_PROPERTY(QColor alertText READ alertText CONSTANT)
    Q_PROPERTY(QColor alertAction READ alertAction CONSTANT)
    Q_PROPERTY(QColor alertActionPressed READ alertActionPressed CONSTANT)
    Q_PROPERTY(QColor hubBackdrop READ hubBackdrop CONSTANT)
    Q_PROPERTY(QColor hubStatusBar READ hubStatusBar CONSTANT)
    Q_PROPERTY(QColor hubStatusText READ hubStatusText CONSTANT)
    Q_PROPERTY(QColor saveNameText READ saveNameText CONSTANT)
    Q_PROPERTY(QColor saveNameFill READ saveNameFill CONSTANT)
    Q_PROPERTY(QColor saveNameOutline READ saveNameOutline CONSTANT)
    Q_PROPERTY(QColor saveNameHint READ saveNameHint CONSTANT)
    Q_PROPERTY(QColor saveNameNote READ saveNameNote CONSTANT)
    Q_PROPERTY(QColor choiceDialogScrim READ choiceDialogScrim CONSTANT)
    Q_PROPERTY(QColor choiceDialogIcon READ choiceDialogIcon CONSTANT)
    Q_PROPERTY(QColor choiceItemBackground READ choiceItemBackground CONSTANT)
    Q_PROPERTY(QColor choiceItemHoveredBackground READ choiceItemHoveredBackground CONSTANT)
    Q_PROPERTY(QColor choiceItemBorder READ choiceItemBorder CONSTANT)
    Q_PROPERTY(QColor choiceItemHoveredBorder READ choiceItemHoveredBorder CONSTANT)
    Q_PROPERTY(QColor choiceBadge READ choiceBadge CONSTANT)
    Q_PROPERTY(QColor choiceBadgeHovered READ choiceBadgeHovered CONSTANT)
    Q_PROPERTY(QColor choiceRipple READ choiceRipple CONSTANT)
    Q_PROPERTY(QColor eventErrorIcon READ eventErrorIcon CONSTANT)

    Q_PROPERTY(QColor calendarShade READ calendarShade CONSTANT)
    Q_PROPERTY(QColor calendarPanel READ calendarPanel CONSTANT)
    Q_PROPERTY(QColor calendarPanelShadow READ calendarPanelShadow CONSTANT)
    Q_PROPERTY(QColor calendarTitle READ calendarTitle CONSTANT)
    Q_PROPERTY(QColor calendarHeaderBackground READ calendarHeaderBackground CONSTANT)
    Q_PROPERTY(QColor calendarCell READ calendarCell CONSTANT)
    Q_PROPERTY(QColor calendarGrid READ calendarGrid CONSTANT)
    Q_PROPERTY(QColor calendarToday READ calendarToday CONSTANT)
    Q_PROPERTY(QColor calendarTodayText READ calendarTodayText CONSTANT)
    Q_PROPERTY(QColor calendarSaveButton READ calendarSaveButton CONSTANT)
    Q_PROPERTY(QColor calendarCloseButton READ calendarCloseButton CONSTANT)
    Q_PROPERTY(QColor calendarButtonText READ calendarButtonText CONSTANT)

    Q_PROPERTY(QColor dialogueWindow READ dialogueWindow CONSTANT)
    Q_PROPERTY(QColor dialogueWindowBorder READ dialogueWindowBorder CONSTANT)
    Q_PROPERTY(QColor dialogueNameText READ dialogueNameText CONSTANT)
    Q_PROPERTY(QColor eventCanvasBackground READ eventCanvasBackground CONSTANT)

    // The MOD management screen.
    Q_PROPERTY(QColor modTabIndicator READ modTabIndicator CONSTANT)
    Q_PROPERTY(QColor modTabSelected READ modTabSelected CONSTANT)
    Q_PROPERTY(QColor modTabUnselected READ modTabUnselected CONSTANT)
    Q_PROPERTY(QColor modBoxBorder READ modBoxBorder CONSTANT)
    Q_PROPERTY(QColor modErrorBoxFill READ modErrorBoxFill CONSTANT)
    Q_PROPERTY(QColor modErrorBoxAccent READ modErrorBoxAccent CONSTANT)
    Q_PROPERTY(QColor modSuccessBoxFill READ modSuccessBoxFill CONSTANT)
    Q_PROPERTY(QColor modSuccessBoxAccent READ modSuccessBoxAccent CONSTANT)
    Q_PROPERTY(QColor modReportBackground READ modReportBackground CONSTANT)
    Q_PROPERTY(QColor modReportText READ modReportText CONSTANT)
    Q_PROPERTY(QColor modReportPlaceholder READ modReportPlaceholder CONSTANT)
    Q_PROPERTY(QColor modErrorBoxText READ modErrorBoxText CONSTANT)
    Q_PROPERTY(QColor modSuccessBoxText READ modSuccessBoxText CONSTANT)
    Q_PROPERTY(QColor modListPanel READ modListPanel CONSTANT)
    // The save, load and settings screens.
    Q_PROPERTY(QColor saveLoadVeil READ saveLoadVeil CONSTANT)
    Q_PROPERTY(QColor saveLoadForeground READ saveLoadForeground CONSTANT)
    Q_PROPERTY(QColor saveSlotDayText READ saveSlotDayText CONSTANT)
    Q_PROPERTY(QColor saveSlotDateText READ saveSlotDateText CONSTANT)
    Q_PROPERTY(QColor saveSlotVersionText READ saveSlotVersionText CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(QColor settingsPanelBorder READ settingsPanelBorder CONSTANT)
    Q_PROPERTY(QColor switchOnKnob READ switchOnKnob CONSTANT)
    Q_PROPERTY(QColor switchOnTrack READ switchOnTrack CONSTANT)
    Q_PROPERTY(QColor switchOffKnob READ switchOffKnob CONSTANT)
    Q_PROPERTY(QColor switchOffTrack READ switchOffTrack CONSTANT)

    Q_PROPERTY(QColor modNameValid READ modNameValid CONSTANT)
    Q_PROPERTY(QColor modNameInvalid READ modNameInvalid CONSTANT)
    Q_PROPERTY(QColor modErrorBorder READ modErrorBorder CONSTANT)
    Q_PROPERTY(QColor modSelectedTile READ modSelectedTile CONSTANT)
    Q_PROPERTY(QColor modTile READ modTile CONSTANT)
    Q_PROPERTY(QColor formCard READ formCard CONSTANT)
    Q_PROPERTY(QColor radioRing READ radioRing CONSTANT)
    Q_PROPERTY(QColor radioChecked READ radioChecked CONSTANT)
    Q_PROPERTY(QColor fieldMessage READ fieldMessage CONSTANT)
    Q_PROPERTY(QColor alertError READ alertError CONSTANT)
    Q_PROPERTY(QColor alertWarning READ alertWarning CONSTANT)
    Q_PROPERTY(QColor alertCard READ alertCard CONSTANT)
    Q_PROPERTY(QColor alertTitleText READ alertTitleText CONSTANT)
    Q_PROPERTY(QColor alertErrorText READ alertErrorText CONSTANT)
    Q_PROPERTY(QColor alertWarningText READ alertWarningText CONSTANT)
    Q_PROPERTY(QColor alertMoreText READ alertMoreText CONSTANT)
    Q_PROPERTY(QColor alertShadow READ alertShadow CONSTANT)
    Q_PROPERTY(QColor dimmedText READ dimmedText CONSTANT)
public:
    using QObject::QObject;

    // The accent of progress bars and primary buttons.
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    // The red of the design canvas's notices.
    static QColor errorRed() { return QColor::fromRgba(0xFFF44336); }

    static QColor primaryLight() { return QColor::fromRgba(0x4D2196F3); }
    static QColor primaryMedium() { return QColor::fromRgba(0x332196F3); }
    static QColor backgroundDark() { return QColor::fromRgba(0x80000000); }
    static QColor backgroundLight() { return QColor::fromRgba(0x0DFFFFFF); }
    static QColor progressBarBackground() { return backgroundLight(); }
    static QColor locationSelectionHeaderBackground() { return QColor::fromRgba(0xCC000000); }
    static QColor locationCardSelectedBackground() { return primaryMedium(); }
    static QColor locationCardHoverSplash() { return primaryMedium(); }
    static QColor locationCardHoverHighlight() { return primaryLight(); }
    // Location selection: the card of an unpicked location, its description, the hint badge, the
    // shade over the background, the counter tag, the Skip button (a deep orange, for its white
    // label), the grey of a Confirm that cannot act (a disabled button's), and the circle behind a
    // scroll arrow.
    static QColor locationCardBackground() { return QColor::fromRgba(0xFF1E1E1E); }
    // Light enough to read on the card (6:1) and on a picked one (4.7:1).
    static QColor locationDescriptionText() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor locationHintBadge() { return QColor::fromRgba(0xFFFFA726); }
    static QColor locationSelectionShade() { return QColor::fromRgba(0x4D000000); }
    static QColor locationCounterBackground() { return QColor::fromRgba(0x8A000000); }
    static QColor locationCounterBorder() { return QColor::fromRgba(0x4DFFFFFF); }
    static QColor skipButtonBackground() { return QColor::fromRgba(0xFFE65100); }
    static QColor confirmButtonDisabled() { return disabledButtonBackground(); }
    static QColor scrollArrowBackground() { return QColor::fromRgba(0x80000000); }
    // The counter's icon and text, the bar's labels, the header's icons and the arrows.
    static QColor locationSelectionForeground() { return Qt::white; }
    // A glyph button's glyph unless it asks for another colour.
    static QColor iconButtonForeground() { return Qt::white; }

    // The dark scheme of the seed pink by Material 3's tonal-palette rules (tonal spot), computed
    // once and kept here; the surface is black and has no tint. The platform's light or dark
    // setting is not followed.
    static QColor seedColor() { return QColor::fromRgba(0xFFE91E63); }
    static QColor primary() { return QColor::fromRgba(0xFFFFB2BE); }
    static QColor onPrimary() { return QColor::fromRgba(0xFF561D2A); }
    static QColor primaryContainer() { return QColor::fromRgba(0xFF71333F); }
    static QColor onPrimaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor secondary() { return QColor::fromRgba(0xFFE5BDC2); }
    static QColor onSecondary() { return QColor::fromRgba(0xFF43292D); }
    static QColor secondaryContainer() { return QColor::fromRgba(0xFF5C3F43); }
    static QColor onSecondaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor error() { return QColor::fromRgba(0xFFFFB4AB); }
    static QColor onError() { return QColor::fromRgba(0xFF690005); }
    static QColor surface() { return Qt::black; }
    static QColor onSurface() { return QColor::fromRgba(0xFFF0DEE0); }
    static QColor surfaceVariant() { return QColor::fromRgba(0xFF524345); }
    static QColor onSurfaceVariant() { return QColor::fromRgba(0xFFD6C2C3); }
    static QColor outline() { return QColor::fromRgba(0xFF9F8C8E); }
    static QColor outlineVariant() { return QColor::fromRgba(0xFF524345); }

    // Behind everything: the window itself (also the native window's background before the first
    // frame), the screens and the layer each page stands on.
    static QColor windowBackground() { return Qt::black; }
    static QColor screenBackground() { return Qt::black; }
    static QColor canvasBackground() { return Qt::black; }
    static QColor dialogBackground() { return Qt::black; }
    static QColor pageBackdrop() { return Qt::black; }
    // Nothing washes over a hovered control.
    static QColor hoverColor() { return Qt::transparent; }
    // The ripple and the pressed fill of tappable areas, and the pressed and hover overlay of
    // every kind of button (raised, text, outlined, icon): the seed pink at alpha 0.1.
    static QColor splashColor() { return QColor::fromRgba(0x1AE91E63); }
    static QColor highlightColor() { return splashColor(); }
    static QColor buttonOverlayColor() { return splashColor(); }

    // The icon above the start-up error.
    static QColor startUpErrorIcon() { return QColor::fromRgba(0xFFEF5350); }
    // The maker's name shown when the splash has no logo image.
    static QColor makerPlaceholderText() { return Qt::black; }
    // The maker's splash fades in from and out to this dark, through this light.
    static QColor makerSplashDark() { return Qt::black; }
    static QColor makerSplashLight() { return Qt::white; }
    // The "LOGO" box of the title when its image cannot be shown.
    static QColor titleLogoPlaceholderBackground() { return QColor::fromRgbF(0, 0, 0, 0.5); }
    static QColor titleLogoPlaceholderText() { return Qt::white; }
    static QColor progressSpinner() { return Qt::white; }
    // A disabled button: an opaque grey face with a light grey label, plainly not the blue of
    // one that acts, yet readable (4.7:1) on whatever picture lies behind it. A disabled glyph
    // button's glyph is the same kind of grey.
    static QColor disabledButtonBackground() { return QColor::fromRgba(0xFF616161); }
    static QColor disabledButtonForeground() { return QColor::fromRgba(0xFFE0E0E0); }
    static QColor disabledIconForeground() { return QColor::fromRgba(0xFF9E9E9E); }
    // The dark plate under text and glyphs that stand straight on a background picture. Any
    // picture may lie behind, a pale pastel one too, so the plate alone carries the contrast.
    static QColor textPlate() { return QColor::fromRgbF(0, 0, 0, 0.7); }
    // The notice bar behind a plain notice, behind a red one, and its text.
    static QColor noticeBackground() { return QColor::fromRgba(0xFF323232); }
    static QColor noticeErrorBackground() { return errorRed(); }
    static QColor noticeText() { return Qt::white; }

    // The dark drop-down chooser: its button, the text and arrow when no text style is given, and
    // its open list.
    static QColor dropdownBackground() { return textPlate(); }
    static QColor dropdownBorder() { return QColor::fromRgba(0x8AFFFFFF); }
    static QColor dropdownText() { return Qt::white; }
    static QColor dropdownArrow() { return Qt::white; }
    static QColor dropdownListBackground() { return QColor::fromRgba(0xFF2D2D2D); }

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
    // The game hub: the flat blue behind it and the status bar across its top.
    static QColor hubBackdrop() { return QColor::fromRgba(0xFF2196F3); }
    static QColor hubStatusBar() { return QColor::fromRgbF(0, 0, 0, 0.7); }
    static QColor hubStatusText() { return Qt::white; }
    // The save-name field: white text on a faint white fill, the orange overwrite note.
    static QColor saveNameText() { return Qt::white; }
    static QColor saveNameFill() { return QColor::fromRgbF(1, 1, 1, 0.1); }
    static QColor saveNameOutline() { return QColor::fromRgbF(1, 1, 1, 0.5); }
    static QColor saveNameHint() { return QColor::fromRgbF(1, 1, 1, 0.5); }
    static QColor saveNameNote() { return withAlphaF(QColor::fromRgba(0xFFFFB74D), 0.9); }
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

    // The icon of the event screen's error page.
    static QColor eventErrorIcon() { return errorRed(); }

    // The calendar: black at alpha 0.5 over the background, a white panel with a soft black
    // shadow, a dark title, a light grey header row over white cells framed in thin black lines,
    // today in a pink circle with white figures, a green Save and a pink Close with white labels,
    // both deep enough for their labels (5:1).
    static QColor calendarShade() { return QColor::fromRgbF(0, 0, 0, 0.5); }
    static QColor calendarPanel() { return Qt::white; }
    static QColor calendarPanelShadow() { return QColor::fromRgbF(0, 0, 0, 0.3); }
    static QColor calendarTitle() { return QColor::fromRgba(0xFF333333); }
    static QColor calendarHeaderBackground() { return QColor::fromRgba(0xFFF5F5F5); }
    static QColor calendarCell() { return Qt::white; }
    static QColor calendarGrid() { return Qt::black; }
    static QColor calendarToday() { return QColor::fromRgba(0xFFFF6B9D); }
    static QColor calendarTodayText() { return Qt::white; }
    static QColor calendarSaveButton() { return QColor::fromRgba(0xFF2E7D32); }
    static QColor calendarCloseButton() { return QColor::fromRgba(0xFFD81B60); }
    static QColor calendarButtonText() { return Qt::white; }
    // Each season's colour: green spring, blue summer, orange autumn, grey winter.
    static QColor seasonColor(Season season);
    // The season badge's background: its colour at alpha 0.1.
    static QColor seasonWash(Season season) { return withAlphaF(seasonColor(season), 0.1); }

    // The staff roll: amber section titles, white names and titles, a dimmed white message.
    static QColor staffRollSectionTitle() { return QColor::fromRgba(0xFFFFC107); }
    static QColor staffRollText() { return Qt::white; }
    static QColor staffRollMessage() { return QColor::fromRgba(0xB3FFFFFF); }

    // The raised primary button: a blue dark enough for its white text (4.6:1; the accent blue
    // gives 3.1:1), a black shadow at alpha 0.3 and, when pressed or hovered, black at alpha 0.1
    // over it.
    static QColor primaryButtonBackground() { return QColor::fromRgba(0xFF1976D2); }
    static QColor primaryButtonForeground() { return Qt::white; }
    static QColor primaryButtonShadow() { return QColor::fromRgba(0x4D000000); }
    static QColor primaryButtonOverlay() { return QColor::fromRgba(0x1A000000); }

    // Text: bright white and dimmed white, the title screen's headline and progress label over a
    // black shadow at alpha 0.54, its version over plain black.
    static QColor brightText() { return Qt::white; }
    static QColor dimmedText() { return QColor::fromRgba(0xB3FFFFFF); }
    static QColor headlineShadow() { return QColor::fromRgba(0x8A000000); }
    static QColor versionTextShadow() { return Qt::black; }
    // Black at alpha 0.87: the shadow under every shared text style.
    static QColor textShadow() { return QColor::fromRgba(0xDD000000); }

    // The event screen's dialogue box: a dark window and name tag with a white border; the name
    // in white. The speaker's colour sets colour the name tag's border and the message.
    static QColor dialogueWindow() { return QColor::fromRgba(0xCC000000); }
    // The event screen's design canvas lets the background beneath show through.
    static QColor eventCanvasBackground() { return Qt::transparent; }

    // The save, load and settings screens: the veil over the background, white text and icons,
    // the slot card's dimmer lines, the settings panel's border. The cards are a dark grey, and
    // the autosave card a dark blue, nearly opaque: the picture behind does not show through
    // their text.
    static QColor saveLoadVeil() { return withAlphaF(Qt::black, 0.5); }
    static QColor saveLoadForeground() { return Qt::white; }
    static QColor saveSlotDayText() { return withAlphaF(Qt::white, 0.7); }
    static QColor saveSlotDateText() { return withAlphaF(Qt::white, 0.6); }
    static QColor saveSlotVersionText() { return withAlphaF(Qt::white, 0.54); }
    static QColor settingsPanelBorder() { return withAlphaF(Qt::white, 0.24); }
    // The settings' switch: a blue knob on a blue track when on, a light grey knob on a faint
    // white track when off.
    static QColor switchOnKnob() { return blue(); }
    static QColor switchOnTrack() { return withAlphaF(blue(), 0.5); }
    static QColor switchOffKnob() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor switchOffTrack() { return withAlphaF(Qt::white, 0.3); }
    static QColor saveSlotCard() { return QColor::fromRgba(0xD9212121); }
    // The shadow under a raised card.
    static QColor cardShadow() { return QColor::fromRgba(0x4D000000); }
    static QColor autoSaveCard() { return QColor::fromRgba(0xD90D2B45); }
    // A card's badge behind its number (or "AUTO"): brighter for a used slot than for a free one.
    static QColor saveSlotBadge(bool used) { return withAlphaF(Qt::white, used ? 0.3 : 0.12); }
    static QColor autoSaveBadge(bool dimmed) { return withAlphaF(blue(), dimmed ? 0.25 : 0.45); }
    // The texts of a free slot, and the chevron of a card that leads somewhere or does not.
    static QColor saveSlotFreeText() { return withAlphaF(Qt::white, 0.7); }
    static QColor saveSlotChevron(bool bright)
    {
        return withAlphaF(Qt::white, bright ? 0.7 : 0.54);
    }
    static QColor dialogueWindowBorder() { return Qt::white; }
    static QColor dialogueNameText() { return Qt::white; }
    static QColor speakerBlueBorder() { return QColor::fromRgba(0xFF64B5F6); }
    static QColor speakerBlueText() { return QColor::fromRgba(0xFFB3E5FC); }
    static QColor speakerPinkBorder() { return QColor::fromRgba(0xFFF48FB1); }
    static QColor speakerPinkText() { return QColor::fromRgba(0xFFF8BBD0); }
    static QColor narrationBorder() { return Qt::white; }
    static QColor narrationText() { return Qt::white; }

    // The MOD management screen: the tab bar's blue indicator over white labels (the other tab
    // dimmed), the file and progress boxes' faint border, the dark red and dark green result
    // boxes with their light texts, the black report box with its white text and dim
    // placeholder, and the icons of a MOD's entry:
    // its kind (user grey, DLC amber, other system blue) and the check made when it was loaded
    // (errors red, warnings orange, none green).
    static QColor modTabIndicator() { return blue(); }
    static QColor modTabSelected() { return Qt::white; }
    static QColor modTabUnselected() { return withAlphaF(Qt::white, 0.75); }
    static QColor modBoxBorder() { return QColor::fromRgba(0x8AFFFFFF); }
    static QColor modErrorBoxAccent() { return QColor::fromRgba(0xFFEF5350); }
    static QColor modErrorBoxFill() { return QColor::fromRgba(0xE6401818); }
    static QColor modErrorBoxText() { return QColor::fromRgba(0xFFFFCDD2); }
    static QColor modSuccessBoxAccent() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor modSuccessBoxFill() { return QColor::fromRgba(0xE6173A1C); }
    static QColor modSuccessBoxText() { return QColor::fromRgba(0xFFC8E6C9); }
    static QColor modReportBackground() { return QColor::fromRgba(0xDD000000); }
    static QColor modReportText() { return Qt::white; }
    static QColor modReportPlaceholder() { return QColor::fromRgba(0x99FFFFFF); }
    static QColor modKindUser() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor modKindDlc() { return QColor::fromRgba(0xFFFFC107); }
    static QColor modKindSystem() { return blue(); }
    static QColor modStatusError() { return errorRed(); }
    static QColor modStatusWarning() { return QColor::fromRgba(0xFFFF9800); }
    static QColor modStatusValid() { return QColor::fromRgba(0xFF4CAF50); }

    // The new-game form's cards and the message under a blank field.
    static QColor formCard() { return QColor::fromRgba(0xB3000000); }
    static QColor fieldMessage() { return errorRed(); }
    // A radio button on the form: a white ring, and a light blue ring and dot when chosen.
    static QColor radioRing() { return Qt::white; }
    static QColor radioChecked() { return QColor::fromRgba(0xFF64B5F6); }
    // MOD selection: the name of a valid and of an invalid MOD, the border of a MOD with errors
    // (red at half opacity), the dark panel of the list, a tile and a ticked tile, and the
    // subtitles' colours: light tones of orange, amber, grey and blue that read on the tiles.
    static QColor modNameValid() { return Qt::white; }
    static QColor modNameInvalid() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor modErrorBorder() { return withAlphaF(errorRed(), 0.5); }
    static QColor modListPanel() { return QColor::fromRgbF(0, 0, 0, 0.9); }
    static QColor modTile() { return QColor::fromRgba(0x1AFFFFFF); }
    static QColor modSelectedTile() { return primaryMedium(); }
    static QColor modSubtitleUntested() { return QColor::fromRgba(0xFFFFB74D); }
    static QColor modSubtitleOfficialDlc() { return QColor::fromRgba(0xFFFFC107); }
    static QColor modSubtitleUser() { return QColor::fromRgba(0xFFE0E0E0); }
    static QColor modSubtitleOfficial() { return QColor::fromRgba(0xFF90CAF9); }
    // The alert icon and its card: red for errors, orange for warnings, a white card with a
    // near-black title, dark red and dark orange findings and a grey count of the rest.
    static QColor alertError() { return errorRed(); }
    static QColor alertWarning() { return QColor::fromRgba(0xFFFF9800); }
    static QColor alertCard() { return Qt::white; }
    static QColor alertTitleText() { return QColor::fromRgba(0xDD000000); }
    static QColor alertErrorText() { return QColor::fromRgba(0xFFD32F2F); }
    static QColor alertWarningText() { return QColor::fromRgba(0xFFF57C00); }
    static QColor alertMoreText() { return QColor::fromRgba(0xFF9E9E9E); }
    // The soft black shadow under the icon and the card.
    static QColor alertShadow() { return QColor::fromRgba(0x42000000); }
    // White bold text with a shadow blurred by 3.
    Q_INVOKABLE static velmoria::TextStyle headingTextStyle(double size);
    // White text, regular unless another weight is given, with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle bodyTextStyle(double size, int weight = 400);
    // Dimmed white regular text with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle lightTextStyle(double size);

private:
    // The colour at a fractional alpha, kept exact, as a QML colour of that alpha would be.
    static QColor withAlphaF(QColor color, double alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }
    // The colour at an opacity, rounded to the nearest 8-bit alpha step.
    static QColor withOpacity(QColor color, double opacity)
    {
        color.setAlpha(qRound(opacity * 255));
        return color;
    }
    static QColor dialogPanelFace(double alpha)
    {
        const float grey = float(0x2D / 255.0);
        return QColor::fromRgbF(grey, grey, grey, float(alpha));
    }
};

} // namespace velmoria
