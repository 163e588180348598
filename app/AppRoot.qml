import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The application's window content: the screens of the navigator, each on its black-backdrop
// layer, and above them the layer of dialogs, dropdown lists and notices.
Rectangle {
    id: root

    required property Navigator navigator
    required property QtObject dialogs
    required property QtObject notices

    color: UiColors.windowBackground

    BlackBackgroundPageTransitions {
        id: fade
    }

    Component {
        id: screenPage

        BlackBackgroundPage {}
    }

    StackView {
        id: stack

        anchors.fill: parent
        pushEnter: fade.enter
        pushExit: fade.stay
        popEnter: fade.stay
        popExit: fade.leave
        replaceEnter: fade.enter
        replaceExit: fade.stay

        function layerOf(route) {
            return {"route": route};
        }

        Component.onCompleted: {
            if (root.navigator.top)
                push(screenPage, layerOf(root.navigator.top), StackView.Immediate);
        }
    }

    Connections {
        target: root.navigator

        function onPushed(route) {
            stack.push(screenPage, stack.layerOf(route));
        }
        function onReplaced(route) {
            stack.replace(screenPage, stack.layerOf(route));
        }
        function onReplacedAll(route) {
            stack.replace(null, screenPage, stack.layerOf(route));
        }
        function onPopped(route) {
            stack.pop();
        }
        function onPoppedToFirst(route) {
            stack.pop(null);
        }
        function onClosedAll() {
            stack.clear(StackView.Immediate);
        }
    }

    OverlayLayer {
        anchors.fill: parent
        dialogs: root.dialogs
        notices: root.notices
        backdrop: stack
        // A back key that no dialog took goes to the top screen, once its entrance is over.
        onBackRequested: {
            if (!stack.busy)
                root.navigator.requestBack();
        }
    }
}
