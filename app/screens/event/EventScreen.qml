import QtQuick
import Velmoria

// One event: a spinner while the script loads, the scene view while it plays, and the error page
// when it fails. Only the page shown exists.
Rectangle {
    id: screen

    property EventScreenState state

    color: UiColors.screenBackground

    Loader {
        anchors.centerIn: parent
        active: screen.state.spinnerShown
        sourceComponent: AppCircularProgressIndicator {
            objectName: "eventSpinner"
        }
    }

    // The scene view takes the whole screen here.
    Loader {
        anchors.fill: parent
        active: screen.state.sceneShown && screen.state.layers !== null
        sourceComponent: EventSceneView {
            objectName: "sceneView"
            layers: screen.state.layers
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.state.errorShown
        sourceComponent: EventErrorPage {
            state: screen.state
        }
    }
}
