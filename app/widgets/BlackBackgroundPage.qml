import QtQuick
import Velmoria

// The layer of one screen change: the screen that the builder makes, over a black backdrop that
// fills the route. The navigator pushes this item and fades it as a whole
// (BlackBackgroundPageTransitions).
Item {
    id: page

    // Makes the screen; it is created once, when the page is.
    property Component builder
    readonly property alias screen: loader.item

    Rectangle {
        anchors.fill: parent
        color: BlackBackgroundPageRoute.backdropColor
    }
    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: page.builder
    }
}
