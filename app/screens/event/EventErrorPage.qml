import QtQuick
import Velmoria

// The event's failure, centred: the icon, the heading, the message and the button that closes the
// screen. The message is the interpreter's text, shown as it is.
Item {
    id: page

    required property EventScreenState state

    Column {
        anchors.centerIn: parent
        width: parent.width

        Text {
            objectName: "eventErrorIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "error_outline"
            color: UiColors.eventErrorIcon
            font.family: "Material Icons"
            font.pixelSize: TextSizes.errorIcon
        }

        Item { width: 1; height: 20 }

        Text {
            objectName: "eventErrorHeading"
            width: parent.width
            text: page.state.errorHeading
            textFormat: Text.PlainText
            color: UiColors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.message
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }

        Item { width: 1; height: 10 }

        Text {
            objectName: "eventErrorText"
            width: parent.width
            text: page.state.errorText
            textFormat: Text.PlainText
            color: UiColors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.caption
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item { width: 1; height: 20 }

        PrimaryButton {
            objectName: "eventErrorBack"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.state.backLabel
            onClicked: page.state.leaveErrorPage()
        }
    }
}
