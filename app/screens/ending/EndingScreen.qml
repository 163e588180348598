import QtQuick
import Velmoria

// Black with a spinner in the middle for as long as the screen exists: the endings play on the
// screens above it.
ResponsiveScaffold {
    id: screen

    property EndingScreenState state

    backgroundColor: UiColors.screenBackground

    AppCircularProgressIndicator {
        objectName: "endingSpinner"
        anchors.centerIn: parent
    }
}
