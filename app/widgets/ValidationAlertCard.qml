import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The card of a MOD's validation findings, an entry of the overlay layer. It covers the layer
// without taking the pointer, so the icon beneath keeps its hover; the card sits where the
// placement puts it, every length a design value times `unit`.
Item {
    id: layer

    property validationAlertSummary summary
    property alertCardPlacement placement
    property real unit: 1

    readonly property color accent: summary.hasErrors ? UiColors.alertError : UiColors.alertWarning

    RectangularGlow {
        anchors.fill: card
        glowRadius: 8 * layer.unit
        spread: 0.1
        color: UiColors.alertShadow
        cornerRadius: card.radius + glowRadius
    }

    Rectangle {
        id: card

        objectName: "validationAlertCard"
        x: layer.placement.rightAligned ? layer.width - layer.placement.x - width
                                        : layer.placement.x
        y: layer.placement.top
        width: Math.min(280 * layer.unit, content.implicitWidth + 20 * layer.unit)
        height: content.implicitHeight + 20 * layer.unit
        radius: 8 * layer.unit
        color: UiColors.alertCard
        border.width: 2 * layer.unit
        border.color: layer.accent

        Column {
            id: content

            x: 10 * layer.unit
            y: 10 * layer.unit
            width: 260 * layer.unit

            Row {
                spacing: 6 * layer.unit

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.summary.hasErrors ? "error" : "warning"
                    color: layer.accent
                    font.family: "Material Icons"
                    font.pixelSize: 18 * layer.unit
                }
                Text {
                    objectName: "alertTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.summary.title
                    color: UiColors.alertTitleText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14 * layer.unit
                    font.bold: true
                }
            }
            Item {
                width: 1
                height: 8 * layer.unit
            }
            FindingSection {
                objectName: "alertErrors"
                heading: layer.summary.errorHeading
                lines: layer.summary.errorLines
                more: layer.summary.errorMore
                dotColor: UiColors.alertError
                textColor: UiColors.alertErrorText
            }
            Item {
                width: 1
                height: layer.summary.errorHeading !== "" && layer.summary.warningHeading !== ""
                        ? 8 * layer.unit : 0
            }
            FindingSection {
                objectName: "alertWarnings"
                heading: layer.summary.warningHeading
                lines: layer.summary.warningLines
                more: layer.summary.warningMore
                dotColor: UiColors.alertWarning
                textColor: UiColors.alertWarningText
            }
        }
    }

    component FindingSection: Column {
        id: section

        property string heading
        property var lines: []
        property string more
        property color dotColor
        property color textColor

        visible: heading !== ""
        width: 260 * layer.unit

        Text {
            objectName: "heading"
            width: parent.width
            text: section.heading
            color: section.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 13 * layer.unit
            font.bold: true
        }
        Item {
            width: 1
            height: 4 * layer.unit
        }
        Repeater {
            model: section.lines

            Item {
                required property string modelData

                width: section.width
                height: line.implicitHeight + 6 * layer.unit

                Rectangle {
                    y: 4 * layer.unit
                    width: 6 * layer.unit
                    height: width
                    radius: width / 2
                    color: section.dotColor
                }
                Text {
                    id: line

                    objectName: "findingLine"
                    x: 12 * layer.unit
                    width: parent.width - x
                    text: parent.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: section.textColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 12 * layer.unit
                }
            }
        }
        Text {
            objectName: "moreLine"
            visible: section.more !== ""
            width: parent.width
            bottomPadding: 10 * layer.unit
            text: section.more
            color: UiColors.alertMoreText
            font.family: Theme.fontFamily
            font.pixelSize: 12 * layer.unit
            font.italic: true
        }
    }
}
