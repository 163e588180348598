import QtQuick
import Velmoria

// The hub's status bar: the day line over the time of day on the left, the actions left beside
// a clock in the middle, the menu button on the right; the texts in the body style, shadow and
// all.
Rectangle {
    id: bar

    required property GameScreenState state

    implicitHeight: Math.max(left.implicitHeight, menuButton.implicitHeight) + 32
    color: UiColors.hubStatusBar
    // Only the lower corners are round: the square top hides behind the canvas's edge.
    radius: 12

    Rectangle {
        width: parent.width
        height: bar.radius
        color: bar.color
    }

    Column {
        id: left

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter

        ShadowText {
            objectName: "hubDayLine"
            text: bar.state ? bar.state.dayLine : ""
            textStyle: UiColors.bodyTextStyle(TextSizes.body, 700)
        }

        ShadowText {
            objectName: "hubTimeName"
            text: bar.state ? bar.state.timeName : ""
            textStyle: UiColors.bodyTextStyle(TextSizes.caption)
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "schedule"
            color: UiColors.hubStatusText
            font.family: "Material Icons"
            font.pixelSize: TextSizes.smallIcon
        }

        ShadowText {
            objectName: "hubActions"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.state ? bar.state.actionsText : ""
            textStyle: UiColors.bodyTextStyle(TextSizes.caption)
        }
    }

    IconButton {
        id: menuButton

        objectName: "hubMenuButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: "menu"
        tooltip: bar.state ? bar.state.menuTooltip : ""
        color: UiColors.hubStatusText
        onClicked: bar.state.pressMenu()
    }
}
