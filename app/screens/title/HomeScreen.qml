import QtQuick
import Velmoria

// The first screen and the title screen: the start-up progress, the title, or the start-up error
// with "Retry"; an empty black screen while it hands over to the maker splash. Only the view
// shown exists, so nothing of the title is loaded before it shows.
Rectangle {
    id: screen

    property HomeScreenState state

    color: UiColors.screenBackground

    Loader {
        anchors.fill: parent
        active: screen.state.loadingViewShown
        sourceComponent: StartUpProgressView {
            home: screen.state
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.state.titleViewShown
        sourceComponent: TitleView {
            home: screen.state
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.state.errorViewShown
        sourceComponent: StartUpErrorView {
            home: screen.state
        }
    }
}
