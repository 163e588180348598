import QtQuick
import Velmoria

// The calendar of the game's month over the season's background.
ResponsiveScaffold {
    id: screen

    property CalendarScreenState state

    backgroundColor: UiColors.screenBackground
}
