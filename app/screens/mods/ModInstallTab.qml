import QtQuick
import Velmoria

// The install tab: the two buttons, the chosen package, the progress while installing, and the
// red and green result boxes, 20 apart and 16 after a result box. Every text the installer or
// the package gives is plain text.
Flickable {
    id: tab

    required property ModManagementScreenState state

    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column

        width: tab.width

        PrimaryButton {
            objectName: "selectFileButton"
            width: parent.width
            buttonStyle: UiConstants.primaryButtonStyleWithPadding(28, 20, 28, 20)
            icon: "folder"
            iconSize: TextSizes.actionIcon
            fontSize: TextSizes.label
            text: tab.state.selectFileLabel
            enabled: !tab.state.isInstalling
            onClicked: tab.state.pressSelectFile()
        }
        Gap {}

        Rectangle {
            objectName: "selectedFileBox"
            width: parent.width
            height: fileRow.implicitHeight + 32
            visible: tab.state.selectedFileName !== ""
            color: UiColors.textPlate
            border.color: UiColors.modBoxBorder
            border.width: 1
            radius: 8

            Row {
                id: fileRow

                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Text {
                    id: fileIcon

                    anchors.verticalCenter: parent.verticalCenter
                    text: "insert_drive_file"
                    color: UiColors.brightText
                    font.family: "Material Icons"
                    font.pixelSize: TextSizes.icon
                }
                ShadowText {
                    objectName: "selectedFileName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - fileIcon.width - parent.spacing
                    text: tab.state.selectedFileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textStyle: UiColors.bodyTextStyle(TextSizes.message)
                }
            }
        }
        Gap {
            visible: tab.state.selectedFileName !== ""
        }

        PrimaryButton {
            objectName: "installButton"
            width: parent.width
            buttonStyle: UiConstants.primaryButtonStyleWithPadding(28, 20, 28, 20)
            icon: "download"
            iconSize: TextSizes.actionIcon
            fontSize: TextSizes.label
            text: tab.state.installLabel
            enabled: !tab.state.isInstalling
            onClicked: tab.state.pressInstall()
        }
        Gap {}

        Rectangle {
            objectName: "installProgressBox"
            width: parent.width
            height: progressColumn.implicitHeight + 32
            visible: tab.state.isInstalling
            color: UiColors.textPlate
            border.color: UiColors.modBoxBorder
            border.width: 1
            radius: 8

            Column {
                id: progressColumn

                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                AppLinearProgressIndicator {
                    objectName: "installProgressBar"
                    width: parent.width
                    value: tab.state.installProgress
                    minHeight: 6
                }
                ShadowText {
                    objectName: "installStatus"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tab.state.installStatus
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    textStyle: UiColors.bodyTextStyle(TextSizes.message)
                }
            }
        }
        Gap {
            visible: tab.state.isInstalling
        }

        ResultBox {
            objectName: "errorBox"
            shown: tab.state.errorMessage !== ""
            message: tab.state.errorMessage
            glyph: "error"
            accent: UiColors.modErrorBoxAccent
            fill: UiColors.modErrorBoxFill
            textColor: UiColors.modErrorBoxText
        }
        Gap {
            visible: tab.state.errorMessage !== ""
            height: 16
        }

        ResultBox {
            objectName: "successBox"
            shown: tab.state.successMessage !== ""
            message: tab.state.successMessage
            glyph: "check_circle_outline"
            accent: UiColors.modSuccessBoxAccent
            fill: UiColors.modSuccessBoxFill
            textColor: UiColors.modSuccessBoxText
        }
    }

    component Gap: Item {
        width: 1
        height: 20
    }

    // A result box; nothing at all while not shown.
    component ResultBox: Item {
        id: box

        property bool shown
        property string message
        property string glyph
        property color accent
        property color fill
        property color textColor

        width: column.width
        height: shown ? face.height : 0
        visible: shown

        Rectangle {
            id: face

            width: parent.width
            height: resultRow.implicitHeight + 32
            color: box.fill
            border.color: box.accent
            border.width: 2
            radius: 8

            Row {
                id: resultRow

                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Text {
                    id: resultIcon

                    text: box.glyph
                    color: box.accent
                    font.family: "Material Icons"
                    font.pixelSize: TextSizes.icon
                }
                Text {
                    objectName: "resultMessage"
                    width: parent.width - resultIcon.width - parent.spacing
                    text: box.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: box.textColor
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.message
                }
            }
        }
    }
}
