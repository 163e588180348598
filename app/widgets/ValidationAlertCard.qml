import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The card of a MOD's validation findings, an entry of the overlay layer. It covers the layer
// without taking the pointer, so the icon beneath keeps its hover; the card sits where the
// placement puts it, moved up as far as it must to end inside the window, and grows with its
// lines, every length a design value times `unit`.
Item {
    id: layer

    property validationAlertSummary summary
    property alertCardPlacement placement
    property real unit: 1

    readonly property color accent: summary.hasErrors ? UiColors.alertError : UiColors.alertWarning

    RectangularGlow {
        anchors.fill: card
        glowRadius: 12 * layer.unit
        spread: 0.1
        color: UiColors.alertShadow
        cornerRadius: card.radius + glowRadius
    }

    Rectangle {
        id: card

        objectName: "validationAlertCard"
        x: layer.placement.rightAligned ? layer.width - layer.placement.x - width
                                        : layer.placement.x
        // The placement keeps the top at most 200 units above the bottom; a taller card moves up
        // until it ends 10 units above it.
        y: Math.max(0, Math.min(layer.placement.top, layer.height - height - 10 * layer.unit))
        width: Math.min(560 * layer.unit, content.implicitWidth + 32 * layer.unit)
        height: content.implicitHeight + 32 * layer.unit
        radius: 12 * layer.unit
        color: UiColors.alertCard
        border.width: 3 * layer.unit
        border.color: layer.accent

        Column {
            id: content

            x: 16 * layer.unit
            y: 16 * layer.unit
            width: 528 * layer.unit

            Row {
                spacing: 10 * layer.unit

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.summary.hasErrors ? "error" : "warning"
                    color: layer.accent
                    font.family: "Material Icons"
                    font.pixelSize: TextSizes.alertCardIcon * layer.unit
                }
                Text {
                    objectName: "alertTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.summary.title
                    color: UiColors.alertTitleText
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.alertCardTitle * layer.unit
                    font.bold: true
                }
            }
            Item {
                width: 1
                height: 12 * layer.unit
            }
            FindingSection {
                objectName: "alertErrors"
                unit: layer.unit
                heading: layer.summary.errorHeading
                lines: layer.summary.errorLines
                more: layer.summary.errorMore
                dotColor: UiColors.alertError
                textColor: UiColors.alertErrorText
            }
            Item {
                width: 1
                height: layer.summary.errorHeading !== "" && layer.summary.warningHeading !== ""
                        ? 12 * layer.unit : 0
            }
            FindingSection {
                objectName: "alertWarnings"
                unit: layer.unit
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
        // An inline component does not see the ids of the file around it: the scale comes in.
        property real unit: 1

        visible: heading !== ""
        width: 528 * section.unit

        Text {
            objectName: "heading"
            width: parent.width
            text: section.heading
            color: section.textColor
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.alertCardHeading * section.unit
            font.bold: true
        }
        Item {
            width: 1
            height: 6 * section.unit
        }
        Repeater {
            model: section.lines

            Item {
                required property string modelData

                width: section.width
                height: line.implicitHeight + 8 * section.unit

                // Level with the middle of the finding's first line.
                Rectangle {
                    y: (lineMetrics.height - height) / 2
                    width: 12 * section.unit
                    height: width
                    radius: width / 2
                    color: section.dotColor
                }
                FontMetrics {
                    id: lineMetrics

                    font: line.font
                }
                Text {
                    id: line

                    objectName: "findingLine"
                    x: 22 * section.unit
                    width: parent.width - x
                    text: parent.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: section.textColor
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.alertCardLine * section.unit
                }
            }
        }
        Text {
            objectName: "moreLine"
            visible: section.more !== ""
            width: parent.width
            bottomPadding: 12 * section.unit
            text: section.more
            color: UiColors.alertMoreText
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.alertCardLine * section.unit
            font.italic: true
        }
    }
}
