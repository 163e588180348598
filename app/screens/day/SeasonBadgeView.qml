import QtQuick
import Velmoria

// The season: its glyph and name in its colour, on a faint wash of it inside a border of it.
Rectangle {
    id: view

    property seasonBadge badge

    implicitWidth: content.implicitWidth + 48
    implicitHeight: content.implicitHeight + 24
    radius: UiConstants.borderRadius
    color: badge.wash
    border.width: 3
    border.color: badge.color

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "seasonGlyph"
            anchors.verticalCenter: parent.verticalCenter
            text: view.badge.glyph
            color: view.badge.color
            font.family: "Material Icons"
            font.pixelSize: TextSizes.badgeIcon
        }
        Text {
            objectName: "seasonName"
            anchors.verticalCenter: parent.verticalCenter
            text: view.badge.name
            color: view.badge.color
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.calendarLabel
            font.weight: Font.Bold
        }
    }
}
