import QtQuick
import Velmoria

// The bar under the list: Skip (orange) and Confirm (blue, grey while it cannot act), of equal
// width, centred and at most 1200 wide.
Rectangle {
    id: bar

    required property LocationSelectionScreenState state

    implicitHeight: buttons.height + 60
    color: UiColors.locationSelectionHeaderBackground
    // Only the upper corners are round.
    radius: 18

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: bar.radius
        color: bar.color
    }

    Row {
        id: buttons

        anchors.centerIn: parent
        width: Math.min(parent.width - 60, 1200)
        spacing: 20

        BarButton {
            objectName: "skipButton"
            width: (buttons.width - buttons.spacing) / 2
            text: bar.state.skipLabel
            color: UiColors.skipButtonBackground
            onClicked: bar.state.pressSkip()
        }
        BarButton {
            objectName: "confirmButton"
            width: (buttons.width - buttons.spacing) / 2
            text: bar.state.confirmLabel
            enabled: bar.state.confirmEnabled
            color: enabled ? UiColors.blue : UiColors.confirmButtonDisabled
            onClicked: bar.state.pressConfirm()
        }
    }

    component BarButton: Rectangle {
        id: button

        property alias text: label.text

        signal clicked

        height: label.implicitHeight + 48
        radius: UiConstants.cardShape.radius

        Text {
            id: label

            anchors.centerIn: parent
            objectName: "buttonLabel"
            color: button.enabled ? UiColors.locationSelectionForeground
                                  : UiColors.disabledButtonForeground
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.itemTitle
            font.weight: Font.Bold
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
