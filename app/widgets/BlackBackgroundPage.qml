import QtQuick
import Velmoria

// The layer of one screen change: a screen over a black backdrop that fills the route. The
// navigator's view pushes this item and fades it as a whole (BlackBackgroundPageTransitions).
Item {
    id: page

    // The screen is made once, when the page is: the view of the route's screen, given the
    // screen's state as `state`, or else what the builder makes.
    property PageRoute route
    property Component builder
    readonly property alias screen: loader.item

    // The route and its screen stay alive until the layer has faded out and gone.
    Component.onCompleted: {
        if (route)
            route.retain();
    }
    Component.onDestruction: {
        if (route)
            route.release();
    }

    Rectangle {
        anchors.fill: parent
        color: UiColors.pageBackdrop
    }
    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: {
            if (page.route)
                setSource(page.route.screen.view, {"state": page.route.screen});
            else
                sourceComponent = page.builder;
        }
    }
}
