import QtQuick
import Velmoria

// The window's content when start-up failed: the headline, the error and the folder it is about
// under the error icon, and the button that ends the program.
Rectangle {
    id: view

    required property StartUpFailureState failure

    objectName: "startUpFailure"
    color: UiColors.screenBackground

    Column {
        anchors.centerIn: parent
        width: parent.width - 96
        spacing: 20

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "error_outline"
            color: UiColors.error
            font.family: "Material Icons"
            font.pixelSize: TextSizes.errorIcon
        }

        Text {
            objectName: "startUpFailureHeadline"
            width: parent.width
            text: view.failure.headline
            color: UiColors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.label
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "startUpFailureError"
            width: parent.width
            text: view.failure.errorText
            color: UiColors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.body
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "startUpFailureFolder"
            width: parent.width
            visible: text !== ""
            text: view.failure.folderText
            color: UiColors.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.body
            horizontalAlignment: Text.AlignHCenter
            // Between words, and inside a path too long for a line.
            wrapMode: Text.Wrap
        }

        PrimaryButton {
            objectName: "startUpFailureQuit"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.failure.quitLabel
            onClicked: view.failure.quit()
        }
    }
}
