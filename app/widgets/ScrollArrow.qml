import QtQuick
import Velmoria

// A white arrow in a dark circle that scrolls the location list.
Rectangle {
    id: arrow

    property alias glyph: icon.glyph

    signal clicked

    width: icon.iconSize + 24
    height: width
    radius: width / 2
    color: UiColors.scrollArrowBackground

    IconButton {
        id: icon

        anchors.centerIn: parent
        iconSize: TextSizes.largeButtonIcon
        onClicked: arrow.clicked()
    }
}
