import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// One button of a dialog, in the colours of its role. It acts on a click without the click sound.
Item {
    id: button

    // One of DialogRoute.actions.
    required property dialogActionData action
    // The dialog's design scale.
    required property real s
    readonly property bool hovered: pointer.containsMouse

    signal clicked

    implicitWidth: Math.max(120 * s, row.implicitWidth + 64 * s)
    implicitHeight: Math.max(50 * s, row.implicitHeight + 32 * s)

    Rectangle {
        id: face

        anchors.fill: parent
        radius: 20 * button.s
        color: button.hovered ? button.action.hoveredBackground : button.action.background
        border.color: button.action.border
        border.width: 1.5 * button.s
        layer.enabled: true
        layer.effect: DropShadow {
            color: UiColors.dialogActionShadow
            verticalOffset: (button.hovered ? 8 : 4) * button.s / 2
            radius: (button.hovered ? 8 : 4) * button.s
            samples: Math.ceil(radius) * 2 + 1
            transparentBorder: true
        }
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 8 * button.s

        Text {
            visible: button.action.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: button.action.icon
            color: UiColors.dialogActionIcon
            font.family: "Material Icons"
            font.pixelSize: TextSizes.smallIcon * button.s
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.action.label
            color: UiColors.dialogActionLabel
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.dialogText * button.s
            font.weight: button.hovered ? Font.Bold : Font.DemiBold
        }
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
