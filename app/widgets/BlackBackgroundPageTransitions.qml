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
    // Neither moves nor fades the screen, and keeps it wholly shown while the other layer fades.
    // A screen covered before its own fade-in had ended (an event pushed a frame after location
    // selection) would otherwise keep the opacity that fade was cut off at, and stay dark once
    // uncovered.
    readonly property Transition stay: Transition {
        PropertyAction {
            property: "opacity"
            value: 1
        }
        PauseAnimation {
            duration: BlackBackgroundPageRoute.transitionDuration
        }
    }
}
