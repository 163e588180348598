import QtQuick
import Velmoria

// The transitions of a navigator's StackView for BlackBackgroundPage layers: the entering layer
// fades in, the leaving one fades out, and the screen below stays as it is until the change is
// over. For push and replace alike:
//     pushEnter: fade.enter; pushExit: fade.stay; popEnter: fade.stay; popExit: fade.leave
//     replaceEnter: fade.enter; replaceExit: fade.stay
QtObject {
    readonly property Transition enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: BlackBackgroundPageRoute.transitionDuration
            easing: BlackBackgroundPageRoute.easing
        }
    }
    readonly property Transition leave: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: BlackBackgroundPageRoute.transitionDuration
            easing: BlackBackgroundPageRoute.easing
        }
    }
    // Neither moves nor fades the screen, and keeps it shown while the other layer fades.
    readonly property Transition stay: Transition {
        PauseAnimation {
            duration: BlackBackgroundPageRoute.transitionDuration
        }
    }
}
