import QtQuick
import Velmoria

// One location of the list: its name with the event hint, its description, and the pick mark.
// A tap picks it (no click sound), with the pressed highlight and a ripple. The card is opaque,
// tinted when picked, so the background's picture does not show through it.
Rectangle {
    id: card

    required property int index
    required property string locationId
    required property string name
    required property string description
    required property bool selected
    // Someone other than the protagonist has an event there now.
    required property bool hinted
    // The badge's word.
    property string hintLabel
    signal picked(string locationId)

    objectName: "locationCard" + index
    implicitHeight: content.implicitHeight + 48
    radius: UiConstants.cardShape.radius
    color: UiColors.locationCardBackground

    Rectangle {
        objectName: "pickTint"
        anchors.fill: parent
        radius: card.radius
        visible: card.selected
        color: UiColors.locationCardSelectedBackground
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        visible: pointer.pressed
        color: UiColors.locationCardHoverHighlight
    }

    InkRipple {
        id: ripple

        objectName: "cardRipple"
        anchors.fill: parent
        radius: card.radius
        color: UiColors.locationCardHoverSplash
    }

    Row {
        id: content

        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        Column {
            width: parent.width - mark.width - parent.spacing
            spacing: 6

            Row {
                spacing: 8

                Text {
                    objectName: "locationName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.name
                    textFormat: Text.PlainText
                    color: card.selected ? UiColors.blue : UiColors.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.itemTitle
                    font.weight: Font.Bold
                }
                // A word in an outlined pill, not a glyph: a glyph's letters are a fraction of its
                // size, too small to read in a small window.
                Rectangle {
                    objectName: "hintPlate"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.hinted
                    width: badge.implicitWidth + 20
                    height: badge.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.color: UiColors.locationHintBadge
                    border.width: 2

                    Text {
                        id: badge

                        objectName: "hintBadge"
                        anchors.centerIn: parent
                        text: card.hintLabel
                        textFormat: Text.PlainText
                        color: UiColors.locationHintBadge
                        font.family: Theme.fontFamily
                        font.pixelSize: TextSizes.hintBadge
                        font.weight: Font.Bold
                    }
                }
            }
            Text {
                objectName: "locationDescription"
                width: parent.width
                text: card.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiColors.locationDescriptionText
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.cardText
            }
        }

        Text {
            id: mark

            objectName: "pickMark"
            anchors.verticalCenter: parent.verticalCenter
            text: card.selected ? "check_circle" : "radio_button_unchecked"
            color: card.selected ? UiColors.blue : UiColors.locationDescriptionText
            font.family: "Material Icons"
            font.pixelSize: TextSizes.markIcon
        }
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        onPressed: mouse => ripple.spread(mouse.x, mouse.y)
        onClicked: card.picked(card.locationId)
    }
}
