import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The validator tab: the list of loaded MODs (a spinner while it is read, a line when there is
// none), the check button, and the report box filling the rest, its text selectable and plain.
Item {
    id: tab

    required property ModManagementScreenState state

    Column {
        id: top

        width: parent.width
        spacing: 20

        AppCircularProgressIndicator {
            objectName: "modsLoadingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: tab.state.isLoadingMods
        }

        Rectangle {
            objectName: "noModsPlate"
            visible: !tab.state.isLoadingMods && tab.state.modEntries.length === 0
            width: noMods.implicitWidth + 32
            height: noMods.implicitHeight + 16
            radius: 8
            color: UiColors.textPlate

            ShadowText {
                id: noMods

                objectName: "noModsText"
                anchors.centerIn: parent
                text: tab.state.noModsText
                textStyle: UiColors.bodyTextStyle(TextSizes.message)
            }
        }

        StyledDropdown {
            objectName: "modDropdown"
            width: Math.min(600, parent.width)
            visible: !tab.state.isLoadingMods && tab.state.modEntries.length > 0
            value: tab.state.selectedModId
            items: tab.state.modEntries
            hint: tab.state.modHint
            textStyle: UiColors.bodyTextStyle(TextSizes.message)
            onChanged: picked => tab.state.chooseMod(picked)
        }

        PrimaryButton {
            objectName: "runCheckButton"
            buttonStyle: UiConstants.primaryButtonStyleWithPadding(28, 20, 28, 20)
            icon: "check_circle"
            busy: tab.state.isValidating
            iconSize: TextSizes.actionIcon
            fontSize: TextSizes.label
            text: tab.state.checkLabel
            enabled: tab.state.checkEnabled
            onClicked: tab.state.pressRunCheck()
        }
    }

    Rectangle {
        objectName: "reportBox"
        anchors.top: top.bottom
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        width: parent.width
        color: UiColors.modReportBackground
        border.color: UiColors.modBoxBorder
        border.width: 1
        radius: 8

        ScrollView {
            id: scroll

            anchors.fill: parent
            anchors.margins: 16
            clip: true

            TextArea {
                id: report

                objectName: "reportText"
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: tab.state.validationReport
                placeholderText: tab.state.reportPlaceholder
                placeholderTextColor: UiColors.modReportPlaceholder
                color: UiColors.modReportText
                font.family: Theme.monospaceFontFamily
                font.pixelSize: TextSizes.body
                background: null
                padding: 0

                TextLineHeight {
                    objectName: "reportLineHeight"
                    document: report.textDocument
                    lineHeight: 1.5
                }
            }
        }
    }
}
