import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// A round button showing one glyph of the standard icon set, with a tooltip on hover and the
// pointing hand over it. Disabled, it is dimmed and takes no clicks.
Item {
    id: button

    // A name of the standard icon set.
    property string glyph
    property string tooltip
    property real iconSize: 24
    property color color: UiColors.iconButtonForeground
    readonly property bool hovered: pointer.containsMouse

    signal clicked

    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    opacity: enabled ? 1 : 0.38

    Text {
        objectName: "iconGlyph"
        anchors.centerIn: parent
        text: button.glyph
        color: button.color
        font.family: "Material Icons"
        font.pixelSize: button.iconSize
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    ToolTip {
        visible: button.tooltip !== "" && button.hovered
        text: button.tooltip
        delay: 500
    }
}
