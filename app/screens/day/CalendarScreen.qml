import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The calendar: the season's background under a shade and, centred on the design canvas, a white
// panel with the title and the season badge, the month's table and the Save and Close buttons.
Rectangle {
    id: screen

    property CalendarScreenState state

    color: UiColors.screenBackground

    BackgroundView {
        objectName: "calendarBackground"
        anchors.fill: parent
        background: screen.state.background
    }

    Rectangle {
        anchors.fill: parent
        color: UiColors.calendarShade
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"

        RectangularGlow {
            anchors.fill: panel
            glowRadius: 20
            spread: 0.25
            color: UiColors.calendarPanelShadow
            cornerRadius: panel.radius + glowRadius
        }

        Rectangle {
            id: panel

            objectName: "calendarPanel"
            anchors.centerIn: parent
            width: 1200
            height: column.implicitHeight + 120
            radius: UiConstants.borderRadius
            color: UiColors.calendarPanel

            Column {
                id: column

                x: 60
                y: 60
                width: parent.width - 120

                Item {
                    width: parent.width
                    height: Math.max(title.implicitHeight, badge.implicitHeight)

                    Text {
                        id: title

                        objectName: "calendarTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.state.title
                        color: UiColors.calendarTitle
                        font.family: Theme.fontFamily
                        font.pixelSize: TextSizes.title
                        font.weight: Font.Bold
                    }

                    SeasonBadgeView {
                        id: badge

                        objectName: "seasonBadge"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        badge: screen.state.seasonBadge
                    }
                }

                Item {
                    width: 1
                    height: 45
                }

                CalendarGrid {
                    objectName: "calendarGrid"
                    width: parent.width
                    grid: screen.state.grid
                }

                Item {
                    width: 1
                    height: 45
                }

                Row {
                    id: buttons

                    width: parent.width
                    spacing: 22

                    CalendarButton {
                        objectName: "calendarSaveButton"
                        width: (buttons.width - buttons.spacing) / 2
                        glyph: "save"
                        text: screen.state.saveLabel
                        faceColor: UiColors.calendarSaveButton
                        onClicked: screen.state.pressSave()
                    }
                    CalendarButton {
                        objectName: "calendarCloseButton"
                        width: (buttons.width - buttons.spacing) / 2
                        text: screen.state.closeLabel
                        faceColor: UiColors.calendarCloseButton
                        onClicked: screen.state.pressClose()
                    }
                }
            }
        }
    }

    component CalendarButton: Rectangle {
        id: button

        property string glyph
        property alias text: label.text

        signal clicked

        property color faceColor

        height: content.implicitHeight + 48
        radius: UiConstants.cardShape.radius
        // Disabled, the grey face and label of any disabled button.
        color: enabled ? faceColor : UiColors.disabledButtonBackground

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 8

            Text {
                objectName: "buttonIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyph !== ""
                text: button.glyph
                color: button.enabled ? UiColors.calendarButtonText
                                      : UiColors.disabledButtonForeground
                font.family: "Material Icons"
                font.pixelSize: TextSizes.controlIcon
            }
            Text {
                id: label

                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                color: button.enabled ? UiColors.calendarButtonText
                                      : UiColors.disabledButtonForeground
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.calendarLabel
                font.weight: Font.Bold
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: button.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
