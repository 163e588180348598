import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The layer of one screen change: a screen over a black backdrop that fills the route. The
// navigator's view pushes this item and fades it as a whole (BlackBackgroundPageTransitions).
// The screen takes input only once that fade has brought it in (PageInputGuard).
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
    PageInputGuard {
        anchors.fill: parent
        entered: page.StackView.status === StackView.Active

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
}
