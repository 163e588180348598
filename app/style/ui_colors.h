/*
 * Joins the colour getters inherited from the area headers with three makers of shadowed text
 * styles, and publishes both to QML as one singleton. A getter becomes a QML property only through
 * a Q_PROPERTY line here; noticeBackground(), for one, has none. The colours are declared
 * CONSTANT, so a binding is not told of a change and a colour has to stay the same while the
 * program runs. The makers return a filled TextStyle by value, with the size from the caller and
 * the text colour and shadow from the maker chosen. UiColors itself holds no state, so the calls
 * need no order.
 */
#pragma once

#include "style/dialog_colors.h"
#include "style/game_screen_colors.h"
#include "style/menu_screen_colors.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// How a piece of text looks: size in design units, weight (400 regular, 700 bold), colour and one
// soft drop shadow. ShadowText draws it.
struct TextStyle {
    // Q_GADGET gives the struct a meta-object without making it a QObject, so a style is copied by
    // value and has no signals. The macro also leaves the access at private, which is why the
    // public: below has to stay in front of the fields. QML can read and write the MEMBER
    // properties, while shadowRadius has only a getter and is read-only there. A new field needs a
    // Q_PROPERTY line of its own before QML can see it.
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
    // Stands only in a style built without a size, because the three makers in UiColors overwrite
    // it with their argument. They store that argument as given, so keeping it above 0 is up to
    // the caller. The number equals TextSizes::buttonLabel() and TextSizes::caption(), but nothing
    // links them: changing one leaves the others as they are.
    double size = 14.0;
    // headingTextStyle() puts 700 here and lightTextStyle() 400, while bodyTextStyle() passes on
    // what it is given. The default of 400 in bodyTextStyle()'s declaration is written separately,
    // so a change of the regular weight has to be made there, here and in lightTextStyle().
    // Theme::initialize() registers files named for 400, 500 and 700; for a weight in between, Qt
    // picks a face by its own matching.
    int weight = 400;
    // The same white as brightText(), which headings and body text use. lightTextStyle() puts
    // dimmedText() here, white at alpha 0xB3, which is 179 / 255 or about 0.70. The dimming lies
    // in the alpha alone, so the brightness of light text depends on what is behind it.
    QColor color = Qt::white;
    // Alpha 0, so a style filled in by hand shows no shadow until it gets a colour, whatever its
    // offset and blur. The three makers put textShadow() here, black at alpha 0xDD, which is 221 /
    // 255 or about 0.87. They do so for dimmed text too, so its shadow is as strong as that of
    // bright text.
    QColor shadowColor = Qt::transparent;
    // Starts at (0, 0), straight behind the text. The makers use (1.0, 1.0), one unit to the right
    // and one down, as y grows downwards in Qt Quick. The offset does not depend on size:
    // multiplying the size alone leaves the shadow at its old distance and blur.
    QPointF shadowOffset;
    // The blur before conversion, not the radius that Qt's drop shadow takes; shadowRadius() gives
    // that one. Headings use 3.0, body and light text 2.0. Zero or less means no softening, yet
    // the shadow still has its colour and offset, so a style without a shadow needs a transparent
    // shadowColor instead.
    double shadowBlur = 0.0;

    // Worked out from shadowBlur on each read, so it cannot fall out of step when the blur is
    // written. A blur of 3.0 gives a deviation of 2.232 and a radius of about 6.44; a blur of 2.0
    // gives 1.655 and about 4.52. A blur just above 0 already gives about 0.67, while 0 or less
    // returns exactly 0, so a blur that fades out ends in a small step.
    double shadowRadius() const;

    // Compares the fields one by one, and != follows from it; a field added later is included
    // without a change here. QColor compares stored components, so two colours that look alike can
    // differ: fromRgba(0x4D000000) has an alpha of 77 / 255, about 0.302, and does not equal
    // fromRgbF(0, 0, 0, 0.3). shadowRadius() needs no part in this, since it depends on shadowBlur
    // alone.
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The one palette of the game: every colour a screen, widget or window shows, named by its role
// and kept in the header of its area, and the shared text styles. QML reads the colours from here
// and spells none of its own; C++ asks UiColors too.
class UiColors : public QObject,
                 public DialogColors,
                 public MenuScreenColors,
                 public GameScreenColors {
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

    // White bold text with a shadow blurred by 3.
    Q_INVOKABLE static velmoria::TextStyle headingTextStyle(double size);
    // White text, regular unless another weight is given, with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle bodyTextStyle(double size, int weight = 400);
    // Dimmed white regular text with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle lightTextStyle(double size);
};

} // namespace velmoria
