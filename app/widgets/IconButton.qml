import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// A round button showing one glyph of the standard icon set, with a tooltip on hover and the
// pointing hand over it. The tooltip floats above the whole window, so it closes while a dialog,
// list or sheet is open above the button's screen. Standing straight on a background picture the
// button sits on a round dark plate (`plated`), so that it reads on any picture. Disabled, its
// glyph turns grey and it takes no clicks.
Item {
    id: button

    // A name of the standard icon set.
    property string glyph
    property string tooltip
    property real iconSize: TextSizes.icon
    property color color: UiColors.iconButtonForeground
    property bool plated: false
    readonly property bool hovered: pointer.containsMouse
    readonly property bool covered: OverlayHost.occupied

    signal clicked

    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16

    Rectangle {
        objectName: "iconPlate"
        anchors.fill: parent
        visible: button.plated
        radius: width / 2
        color: UiColors.textPlate
    }

    Text {
        objectName: "iconGlyph"
        anchors.centerIn: parent
        text: button.glyph
        color: button.enabled ? button.color : UiColors.disabledIconForeground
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
        visible: button.tooltip !== "" && button.hovered && !button.covered
        text: button.tooltip
        delay: 500
    }
}
