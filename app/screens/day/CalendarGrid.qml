import QtQuick
import QtQuick.Window
import Velmoria

// The month's table: the weekday header on light grey, then the days seven to a row, each cell
// framed by thin black lines; today's number sits in a pink circle. The lines are the gaps
// between the cells over the black table.
Rectangle {
    id: table

    required property CalendarGridModel grid
    // A line is one design unit wide, but never less than one device pixel, so that no line
    // falls between the pixels of a small window.
    readonly property real line: {
        // Read so that the width follows the window and the design resolution.
        Window.width;
        Window.height;
        ResponsiveHelper.designResolution;
        return Math.max(1, 1 / (ResponsiveHelper.getScale(table) * Screen.devicePixelRatio));
    }
    readonly property real cellWidth: (width - line) / 7

    implicitHeight: cells.implicitHeight + line
    color: UiColors.calendarGrid

    Grid {
        id: cells

        x: table.line
        y: table.line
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
                height: (header ? dayName.implicitHeight + 36 : 90) + table.line

                Rectangle {
                    objectName: "cellFace"
                    width: parent.width - table.line
                    height: parent.height - table.line
                    color: cell.header ? UiColors.calendarHeaderBackground : UiColors.calendarCell

                    Text {
                        id: dayName

                        anchors.centerIn: parent
                        visible: cell.header
                        text: cell.header ? cell.text : ""
                        color: cell.cellColor
                        font.family: Theme.fontFamily
                        font.pixelSize: TextSizes.label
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
                        font.pixelSize: TextSizes.calendarLabel
                        font.weight: cell.today ? Font.Bold : Font.Normal
                    }
                }
            }
        }
    }
}
