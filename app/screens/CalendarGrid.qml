import QtQuick
import Velmoria

// The month's table: the weekday header on light grey, then the days seven to a row, each cell
// framed by thin black lines; today's number sits in a pink circle.
Rectangle {
    id: table

    required property CalendarGridModel grid
    readonly property real cellWidth: (width - 1) / 7

    implicitHeight: cells.implicitHeight + 1
    color: UiColors.calendarGrid

    Grid {
        id: cells

        x: 1
        y: 1
        columns: 7

        Repeater {
            objectName: "calendarCells"
            model: table.grid

            delegate: Item {
                id: cell

                required property int index
                required property string text
                required property color cellColor
                required property bool header
                required property bool empty
                required property bool today

                objectName: "calendarCell" + index
                width: table.cellWidth
                height: header ? dayName.implicitHeight + 36 + 1 : 90 + 1

                Rectangle {
                    width: parent.width - 1
                    height: parent.height - 1
                    color: cell.header ? UiColors.calendarHeaderBackground : UiColors.calendarCell

                    Text {
                        id: dayName

                        anchors.centerIn: parent
                        visible: cell.header
                        text: cell.header ? cell.text : ""
                        color: cell.cellColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                        font.weight: Font.Bold
                    }

                    Rectangle {
                        objectName: "todayMark"
                        anchors.centerIn: parent
                        visible: cell.today
                        width: 60
                        height: 60
                        radius: 30
                        color: UiColors.calendarToday
                    }

                    Text {
                        objectName: "dayNumber"
                        anchors.centerIn: parent
                        visible: !cell.header && !cell.empty
                        text: cell.header ? "" : cell.text
                        color: cell.today ? UiColors.calendarTodayText : cell.cellColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 27
                        font.weight: cell.today ? Font.Bold : Font.Normal
                    }
                }
            }
        }
    }
}
