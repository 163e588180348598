import QtQuick
import Velmoria

// A full-window screen frame that shows its content on the design canvas: laid out in design
// units, stretched to the frame's aspect and scaled as one layer to fill it. A red notice stands
// in for the content when the design resolution or the frame's size is unusable.
Rectangle {
    id: frame

    // The screen's content, laid out in design units on the canvas.
    default property alias content: canvas.data
    property color backgroundColor: UiColors.screenBackground
    // Controls inside the frame show no ripple or pressed fill of the theme (Theme.splashColorAt).
    readonly property bool themeInkFree: true

    color: backgroundColor

    ResponsiveScaffoldState {
        id: scaffold
        areaWidth: frame.width
        areaHeight: frame.height
    }

    Item {
        id: canvas
        objectName: "designCanvas"
        visible: scaffold.contentShown
        x: scaffold.canvasX
        y: scaffold.canvasY
        width: scaffold.canvasWidth
        height: scaffold.canvasHeight
        scale: scaffold.canvasScale
        transformOrigin: Item.TopLeft
    }

    Text {
        objectName: "designCanvasNotice"
        anchors.centerIn: parent
        visible: !scaffold.contentShown
        text: scaffold.notice
        color: UiColors.errorRed
        font.pixelSize: TextSizes.caption
    }
}
