import QtQuick
import Velmoria

// Start-up failed: the error under its icon, and the button that starts up again.
Rectangle {
    id: view

    required property HomeScreenState home

    color: UiColors.screenBackground

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 20

        Text {
            objectName: "startUpErrorIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "error_outline"
            color: UiColors.startUpErrorIcon
            font.family: "Material Icons"
            font.pixelSize: TextSizes.errorIcon
        }

        Text {
            objectName: "startUpErrorText"
            width: parent.width
            text: view.home.errorText
            color: UiColors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.body
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        PrimaryButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.home.retryLabel
            onClicked: view.home.retry()
        }
    }
}
