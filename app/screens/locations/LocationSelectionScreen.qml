import QtQuick
import Velmoria

// Location selection: a spinner on black at automatic times and while the endings begin; at a
// free time the screen's background under a shade and, on the design canvas, the header, the
// list of location cards and the bar with Skip and Confirm, with arrows while the list can
// scroll further.
Rectangle {
    id: screen

    property LocationSelectionScreenState state

    color: UiColors.screenBackground

    Loader {
        anchors.centerIn: parent
        active: !screen.state.listShown
        sourceComponent: AppCircularProgressIndicator {
            objectName: "locationSpinner"
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.state.listShown
        sourceComponent: Item {
            BackgroundView {
                objectName: "locationBackground"
                anchors.fill: parent
                background: screen.state.background
            }
            Rectangle {
                anchors.fill: parent
                color: UiColors.locationSelectionShade
            }
            ResponsiveScaffold {
                anchors.fill: parent
                backgroundColor: "transparent"

                LocationSelectionHeader {
                    id: header
                    objectName: "locationHeader"
                    anchors.top: parent.top
                    width: parent.width
                    state: screen.state
                }

                LocationList {
                    objectName: "locationList"
                    anchors.top: header.bottom
                    anchors.bottom: bar.top
                    width: parent.width
                    state: screen.state
                }

                LocationSelectionBar {
                    id: bar
                    objectName: "locationBar"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    state: screen.state
                }
            }
        }
    }
}
