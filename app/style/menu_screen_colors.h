#pragma once

#include "style/palette_colors.h"

namespace velmoria {

// The colours of the screens around play: save and load with their slot cards, settings, MOD
// management, and the new game's form and MOD selection.
struct MenuScreenColors : PaletteColors {
    // The save, load and settings screens: the veil over the background, white text and icons,
    // the slot card's dimmer lines (dimmed only so far that the smallest reads at 8:1 on the card
    // over the palest picture), the settings panel's border.
    static QColor saveLoadVeil() { return withAlphaF(Qt::black, 0.5); }
    static QColor saveLoadForeground() { return Qt::white; }
    static QColor saveSlotDayText() { return withAlphaF(Qt::white, 0.9); }
    static QColor saveSlotDateText() { return withAlphaF(Qt::white, 0.85); }
    static QColor saveSlotVersionText() { return withAlphaF(Qt::white, 0.8); }
    static QColor settingsPanelBorder() { return withAlphaF(Qt::white, 0.24); }
    // The settings' switch: a blue knob on a blue track when on, a light grey knob on a faint
    // white track when off.
    static QColor switchOnKnob() { return blue(); }
    static QColor switchOnTrack() { return withAlphaF(blue(), 0.5); }
    static QColor switchOffKnob() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor switchOffTrack() { return withAlphaF(Qt::white, 0.3); }
    // The slot cards are a dark grey, and the autosave card a dark blue, nearly opaque: the
    // picture behind does not show through their text.
    static QColor saveSlotCard() { return QColor::fromRgba(0xD9212121); }
    static QColor autoSaveCard() { return QColor::fromRgba(0xD90D2B45); }
    // A card's badge behind its number (or "AUTO"): brighter for a used slot than for a free one.
    static QColor saveSlotBadge(bool used) { return withAlphaF(Qt::white, used ? 0.3 : 0.12); }
    static QColor autoSaveBadge(bool dimmed) { return withAlphaF(blue(), dimmed ? 0.25 : 0.45); }
    // A card's badge text and title: white on a used card, dimmer on a free one.
    static QColor saveSlotLabel(bool used)
    {
        return used ? saveLoadForeground() : withAlphaF(Qt::white, 0.7);
    }
    // The chevron of a card that leads somewhere or does not.
    static QColor saveSlotChevron(bool bright)
    {
        return withAlphaF(Qt::white, bright ? 0.7 : 0.54);
    }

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
};

} // namespace velmoria
