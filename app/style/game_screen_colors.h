#pragma once

#include "models/enums.h"
#include "style/palette_colors.h"

namespace velmoria {

// The colours of the screens of play: location selection, the hub, the calendar and the
// seasons, the event screen's dialogue box and error page, and the staff roll.
struct GameScreenColors : PaletteColors {
    // Location selection: the header, the card of a picked location with its hover wash and
    // highlight, the card of an unpicked location, its description, the hint badge, the shade
    // over the background, the counter tag, the Skip button (a deep orange, for its white label),
    // the grey of a Confirm that cannot act (a disabled button's), and the circle behind a scroll
    // arrow.
    static QColor locationSelectionHeaderBackground() { return QColor::fromRgba(0xCC000000); }
    static QColor locationCardSelectedBackground() { return primaryMedium(); }
    static QColor locationCardHoverSplash() { return primaryMedium(); }
    static QColor locationCardHoverHighlight() { return primaryLight(); }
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

    // The game hub: the flat blue behind it and the status bar across its top.
    static QColor hubBackdrop() { return QColor::fromRgba(0xFF2196F3); }
    static QColor hubStatusBar() { return QColor::fromRgbF(0, 0, 0, 0.7); }
    static QColor hubStatusText() { return Qt::white; }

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

    // The event screen's dialogue box: a dark window and name tag with a white border; the name
    // in white. The speaker's colour sets colour the name tag's border and the message.
    static QColor dialogueWindow() { return QColor::fromRgba(0xCC000000); }
    static QColor dialogueWindowBorder() { return Qt::white; }
    static QColor dialogueNameText() { return Qt::white; }
    static QColor speakerBlueBorder() { return QColor::fromRgba(0xFF64B5F6); }
    static QColor speakerBlueText() { return QColor::fromRgba(0xFFB3E5FC); }
    static QColor speakerPinkBorder() { return QColor::fromRgba(0xFFF48FB1); }
    static QColor speakerPinkText() { return QColor::fromRgba(0xFFF8BBD0); }
    static QColor narrationBorder() { return Qt::white; }
    static QColor narrationText() { return Qt::white; }
    // The event screen's design canvas lets the background beneath show through.
    static QColor eventCanvasBackground() { return Qt::transparent; }
    // The icon of the event screen's error page.
    static QColor eventErrorIcon() { return errorRed(); }

    // The staff roll: amber section titles, white names and titles, a dimmed white message.
    static QColor staffRollSectionTitle() { return QColor::fromRgba(0xFFFFC107); }
    static QColor staffRollText() { return Qt::white; }
    static QColor staffRollMessage() { return QColor::fromRgba(0xB3FFFFFF); }
};

} // namespace velmoria
