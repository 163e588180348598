import QtQuick
import Velmoria

// The header of location selection: the title and the selections left on the left; the day and
// time and the return, load and settings buttons on the right.
Rectangle {
    id: header

    required property LocationSelectionScreenState state

    implicitHeight: row.implicitHeight + 60
    color: UiColors.locationSelectionHeaderBackground
    // Only the lower corners are round: the square top hides behind the canvas's edge.
    radius: 18

    Rectangle {
        width: parent.width
        height: header.radius
        color: header.color
    }

    Item {
        id: row

        anchors.fill: parent
        anchors.margins: 30
        implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)

        Row {
            id: left

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 20

            ShadowText {
                objectName: "locationTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: header.state.title
                textStyle: UiColors.headingTextStyle(TextSizes.title)
            }

            Rectangle {
                objectName: "selectionsTag"
                anchors.verticalCenter: parent.verticalCenter
                width: tag.implicitWidth + 40
                height: tag.implicitHeight + 20
                radius: 20
                color: UiColors.locationCounterBackground
                border.color: UiColors.locationCounterBorder
                border.width: 2

                Row {
                    id: tag

                    anchors.centerIn: parent
                    spacing: 8

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "place"
                        color: UiColors.locationSelectionForeground
                        font.family: "Material Icons"
                        font.pixelSize: TextSizes.icon
                    }
                    Text {
                        objectName: "selectionsText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: header.state.selectionsText
                        color: UiColors.locationSelectionForeground
                        font.family: Theme.fontFamily
                        font.pixelSize: TextSizes.label
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Row {
            id: right

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            ShadowText {
                objectName: "dayText"
                anchors.verticalCenter: parent.verticalCenter
                text: header.state.dayText
                textStyle: UiColors.bodyTextStyle(TextSizes.lead, 700)
            }
            Item {
                width: 24
                height: 1
            }
            IconButton {
                objectName: "homeButton"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "home"
                iconSize: TextSizes.barIcon
                tooltip: header.state.homeTooltip
                enabled: header.state.homeEnabled
                onClicked: header.state.pressHome()
            }
            IconButton {
                objectName: "loadButton"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "folder_open"
                iconSize: TextSizes.barIcon
                tooltip: header.state.loadTooltip
                onClicked: header.state.pressLoad()
            }
            IconButton {
                objectName: "settingsButton"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "settings"
                iconSize: TextSizes.barIcon
                tooltip: header.state.settingsTooltip
                onClicked: header.state.pressSettings()
            }
        }
    }
}
