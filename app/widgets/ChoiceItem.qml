import QtQuick
import Velmoria

// One choice: a bordered row with the number in its badge, the text (at most three lines) and,
// under the pointer, a forward arrow in the room kept for it at the right end. The pointer
// brightens the row and makes the text heavier; a tap anywhere on it picks the choice, without
// the click sound.
Rectangle {
    id: item

    property string text
    property int number: 1
    // The dialog's scale factor; lengths are design lengths times it.
    property real s: 1
    readonly property bool hovered: pointer.containsMouse

    signal tapped

    height: Math.max(badge.height, label.implicitHeight) + 32 * s
    radius: 12 * s
    clip: true
    color: hovered ? UiColors.choiceItemHoveredBackground : UiColors.choiceItemBackground
    border.color: hovered ? UiColors.choiceItemHoveredBorder : UiColors.choiceItemBorder
    border.width: 1.5 * s

    Behavior on color {
        ColorAnimation { duration: 150 }
    }
    Behavior on border.color {
        ColorAnimation { duration: 150 }
    }

    Rectangle {
        id: badge

        objectName: "choiceBadge"
        x: 16 * item.s
        anchors.verticalCenter: parent.verticalCenter
        width: 36 * item.s
        height: width
        radius: width / 2
        color: item.hovered ? UiColors.choiceBadgeHovered : UiColors.choiceBadge

        Text {
            anchors.centerIn: parent
            text: item.number
            color: UiColors.brightText
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.dialogText * item.s
            font.weight: Font.Bold
        }
    }

    Text {
        id: label

        objectName: "choiceText"
        anchors.left: badge.right
        anchors.leftMargin: 16 * item.s
        anchors.right: arrowRoom.left
        anchors.verticalCenter: parent.verticalCenter
        // A MOD's text: shown as written, never as markup.
        text: item.text
        textFormat: Text.PlainText
        color: UiColors.brightText
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.choiceText * item.s
        font.weight: item.hovered ? 600 : 500
        lineHeight: 1.5
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    Item {
        id: arrowRoom

        anchors.right: parent.right
        anchors.rightMargin: 12 * item.s
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 32 * item.s

        Text {
            objectName: "choiceArrow"
            anchors.centerIn: parent
            visible: item.hovered
            text: "arrow_forward"
            color: UiColors.brightText
            font.family: "Material Icons"
            font.pixelSize: TextSizes.icon * item.s
        }
    }

    // The ripple: a light wash from the tapped point, kept inside the row's rounded corners.
    InkRipple {
        id: ripple

        objectName: "choiceRipple"
        anchors.fill: parent
        radius: item.radius
        color: UiColors.choiceRipple
    }

    MouseArea {
        id: pointer

        objectName: "choiceArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ripple.spread(mouse.x, mouse.y)
        onClicked: item.tapped()
    }
}
