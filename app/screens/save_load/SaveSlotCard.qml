import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// One slot card of the save and load screens: the badge, up to five lines and a chevron, tinted
// and dimmed as the card's values say, raised over a soft shadow. Names are shown as plain text. A
// card that does not react takes no taps.
Rectangle {
    id: slotCard

    // One card of SaveSlotList: texts, colours and whether it reacts.
    required property saveSlotCardData card

    readonly property bool used: slotCard.card.used
    readonly property bool reacts: slotCard.card.reacts

    signal tapped

    objectName: slotCard.card.objectName
    color: slotCard.card.tint
    radius: UiConstants.borderRadius
    clip: true

    readonly property real elevation: UiConstants.saveSlotElevation

    layer.enabled: elevation > 0
    layer.effect: DropShadow {
        objectName: "slotShadow"
        color: UiColors.cardShadow
        verticalOffset: slotCard.elevation / 2
        radius: slotCard.elevation * 2
        samples: Math.ceil(radius) * 2 + 1
        transparentBorder: true
    }

    Rectangle {
        id: badge

        objectName: "slotBadge"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: slotCard.card.badgeWidth
        height: 50
        radius: 8
        color: slotCard.card.badgeColor

        Text {
            objectName: "slotBadgeText"
            anchors.centerIn: parent
            text: slotCard.card.badge
            textFormat: Text.PlainText
            color: slotCard.card.badgeTextColor
            font.family: Theme.fontFamily
            font.pixelSize: UiConstants.saveSlotBadgeSize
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
            text: slotCard.card.title
            color: slotCard.card.titleColor
            font.pixelSize: UiConstants.saveSlotLineSizes[0]
            font.bold: slotCard.used
        }
        Line {
            objectName: "slotPlayer"
            visible: slotCard.used
            text: slotCard.card.playerLine
            color: UiColors.saveLoadForeground
            font.pixelSize: UiConstants.saveSlotLineSizes[1]
        }
        Line {
            objectName: "slotDay"
            visible: slotCard.used
            text: slotCard.card.dayLine
            color: UiColors.saveSlotDayText
            font.pixelSize: UiConstants.saveSlotLineSizes[2]
        }
        Line {
            objectName: "slotDate"
            visible: slotCard.used && text !== ""
            text: slotCard.card.dateLine
            color: UiColors.saveSlotDateText
            font.pixelSize: UiConstants.saveSlotLineSizes[3]
        }
        Line {
            objectName: "slotVersion"
            visible: slotCard.used
            text: slotCard.card.versionLine
            color: UiColors.saveSlotVersionText
            font.pixelSize: UiConstants.saveSlotLineSizes[4]
        }
    }

    Text {
        id: chevron
        objectName: "slotChevron"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "chevron_right"
        color: slotCard.card.chevronColor
        font.family: "Material Icons"
        font.pixelSize: TextSizes.trailingIcon
    }

    MouseArea {
        anchors.fill: parent
        enabled: slotCard.reacts
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: slotCard.tapped()
    }

    component Line: Text {
        width: parent.width
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
    }
}
