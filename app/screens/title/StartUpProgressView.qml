import QtQuick
import Velmoria

// Start-up under way, full-window and off the design canvas: the headline, then a spinner until
// the first count arrives and a bar with the counts and the percentage from then on.
Rectangle {
    id: view

    required property HomeScreenState home

    color: UiColors.screenBackground

    Column {
        anchors.centerIn: parent

        ShadowText {
            objectName: "startUpHeadline"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.home.headline
            textStyle: view.home.headlineStyle
        }

        Item {
            width: 1
            height: 40
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !view.home.progressKnown
            spacing: 20

            AppCircularProgressIndicator {
                objectName: "startUpSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ShadowText {
                objectName: "startUpLoadingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.home.loadingText
                textStyle: UiColors.bodyTextStyle(TextSizes.body)
            }
        }

        AppLinearProgressIndicator {
            objectName: "startUpProgressBar"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.home.progressKnown
            width: view.home.progressBarWidth(view.width)
            value: view.home.progress
            minHeight: 8
            showPercentage: true
            label: view.home.progressLabel
            labelStyle: view.home.progressLabelStyle
            spacing: 16
        }
    }
}
