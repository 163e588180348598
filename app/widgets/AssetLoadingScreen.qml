import QtQuick
import Velmoria

// The full-window loading view, black and outside the design canvas: a spinner with a message
// and, when the progress is known, a bar with its percentage.
Rectangle {
    id: screen

    // A real from 0 to 1; undefined when not known.
    property var progress
    // Empty for the standard "Loading..." text.
    property string message
    // The locale of the current text table ("ja" or "en").
    property string localeName

    color: UiColors.screenBackground

    AssetLoadingScreenState {
        id: loading
        progress: screen.progress
        message: screen.message
        localeName: screen.localeName
        windowWidth: screen.width
    }

    Column {
        anchors.centerIn: parent
        spacing: 20

        AppCircularProgressIndicator {
            objectName: "spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            message: loading.shownMessage
        }
        AppLinearProgressIndicator {
            objectName: "progressBar"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: loading.progressShown
            width: loading.barWidth
            value: screen.progress
            minHeight: 6
            showPercentage: true
            spacing: 12
        }
    }
}
