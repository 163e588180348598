import QtQuick
import Velmoria

// The game hub: a flat blue backdrop, the status bar across the top of the design canvas and a
// spinner in the rest. Location selection covers it almost all the time.
Rectangle {
    id: screen

    property GameScreenState state

    color: UiColors.hubBackdrop

    // The save dialog's body: the state's field, while a save dialog is open.
    Component {
        id: saveNameComponent

        SaveNameInput {
            field: screen.state ? screen.state.saveName : null
        }
    }

    Binding {
        target: screen.state
        property: "saveNameComponent"
        value: saveNameComponent
        when: screen.state !== null
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"

        GameStatusBar {
            id: statusBar
            objectName: "hubStatusBar"
            anchors.top: parent.top
            width: parent.width
            state: screen.state
        }

        AppCircularProgressIndicator {
            objectName: "hubSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            y: statusBar.height + (parent.height - statusBar.height - height) / 2
        }
    }
}
