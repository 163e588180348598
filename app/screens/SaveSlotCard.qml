import QtQuick
import Velmoria

// One slot card of the save and load screens: the badge, up to five lines and a chevron, tinted
// and dimmed as the card's map says. Names are shown as plain text. A card that does not react
// takes no taps.
Rectangle {
    id: card

    // A map of SaveSlotList: texts, colours and whether it reacts.
    required property var card

    signal tapped

    objectName: card.objectName
    color: card.tint
    radius: UiConstants.borderRadius
    clip: true

    Rectangle {
        id: badge

        objectName: "slotBadge"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: card.card.badgeWidth
        height: 50
        radius: 8
        color: card.card.badgeColor

        Text {
            anchors.centerIn: parent
            text: card.card.badge
            textFormat: Text.PlainText
            color: card.card.badgeTextColor
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.bold: true
        }
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 16
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Line {
            objectName: "slotTitle"
            text: card.card.title
            color: card.card.titleColor
            font.pixelSize: 20
            font.bold: card.card.used
        }
        Line {
            objectName: "slotPlayer"
            visible: card.card.used
            text: card.card.playerLine || ""
            color: "white"
            font.pixelSize: 16
        }
        Line {
            objectName: "slotDay"
            visible: card.card.used
            text: card.card.dayLine || ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
        }
        Line {
            objectName: "slotDate"
            visible: card.card.used && text !== ""
            text: card.card.dateLine || ""
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
        }
        Line {
            objectName: "slotVersion"
            visible: card.card.used
            text: card.card.versionLine || ""
            color: Qt.rgba(1, 1, 1, 0.54)
            font.pixelSize: 12
        }
    }

    Text {
        id: chevron

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "chevron_right"
        color: card.card.chevronColor
        font.family: "Material Icons"
        font.pixelSize: 28
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.card.reacts
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.tapped()
    }

    component Line: Text {
        width: parent.width
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
    }
}
