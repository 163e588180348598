import QtQuick
import Velmoria

// One MOD of the selection list: a check box, the name (plain text) with the alert icon when the
// MOD has findings, the subtitle and the note on a shared character. A valid MOD's tile toggles
// on a click anywhere; an invalid one is greyed, inert and shows the forbidden cursor.
Rectangle {
    id: tile

    required property string modId
    required property string name
    required property bool valid
    required property bool hasErrors
    required property bool hasFindings
    required property string subtitle
    required property color subtitleColor
    required property bool ticked
    required property string sharedCharacterNote
    required property validationAlertSummary alert
    // False once the screen has left, so that an open card goes.
    property bool active: true

    signal toggled

    objectName: "modTile_" + modId
    height: content.implicitHeight + 40
    radius: UiConstants.borderRadius
    color: ticked ? UiColors.modSelectedTile : UiColors.modTile
    border.width: hasErrors ? 2 : 0
    border.color: UiColors.modErrorBorder

    MouseArea {
        objectName: "tileArea"
        anchors.fill: parent
        cursorShape: tile.valid ? Qt.PointingHandCursor : Qt.ForbiddenCursor
        onClicked: {
            if (tile.valid)
                tile.toggled()
        }
    }

    Row {
        id: content

        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 40
        spacing: 20

        Rectangle {
            objectName: "tileCheck"

            readonly property bool checked: tile.ticked

            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 4
            color: checked ? UiColors.blue : "transparent"
            border.width: checked ? 0 : 3
            border.color: tile.valid ? UiColors.brightText : UiColors.modNameInvalid
            opacity: tile.valid ? 1 : 0.38

            Text {
                anchors.centerIn: parent
                visible: parent.checked
                text: "check"
                color: UiColors.brightText
                font.family: "Material Icons"
                font.pixelSize: TextSizes.controlIcon
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x
            spacing: 6

            Row {
                spacing: 12

                Text {
                    objectName: "tileName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.name
                    textFormat: Text.PlainText
                    color: tile.valid ? UiColors.modNameValid : UiColors.modNameInvalid
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.itemTitle
                    font.weight: Font.Bold
                }
                ValidationAlertIcon {
                    objectName: "tileAlert"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: tile.hasFindings
                    active: tile.active && tile.hasFindings
                    summary: tile.alert
                }
            }
            Text {
                objectName: "tileSubtitle"
                visible: text !== ""
                text: tile.subtitle
                color: tile.subtitleColor
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.label
            }
            Text {
                objectName: "tileSharedCharacter"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: tile.sharedCharacterNote
                textFormat: Text.PlainText
                color: UiColors.alertWarning
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.itemNote
            }
        }
    }
}
