import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The ink of a press: a wash that spreads from the pressed point and fades, kept inside the
// rounded shape of the item it fills (`radius`), corners included.
Item {
    id: ink

    property color color
    property real radius: 0
    property int duration: 300
    readonly property bool running: waves.running

    // Starts a wave from the point, in this item's coordinates.
    function spread(x, y) {
        wave.centre = Qt.point(x, y)
        waves.restart()
    }

    Rectangle {
        id: shape

        anchors.fill: parent
        radius: ink.radius
        visible: false
    }

    Item {
        id: surface

        anchors.fill: parent
        visible: false

        Rectangle {
            id: wave

            property point centre
            property real size: 0

            objectName: "rippleWave"
            x: centre.x - size / 2
            y: centre.y - size / 2
            width: size
            height: size
            radius: size / 2
            color: ink.color
        }
    }

    OpacityMask {
        objectName: "rippleMask"
        anchors.fill: parent
        visible: waves.running
        source: surface
        maskSource: shape
    }

    ParallelAnimation {
        id: waves

        NumberAnimation {
            target: wave
            property: "size"
            from: 0
            to: Math.max(ink.width, ink.height) * 2
            duration: ink.duration
        }
        NumberAnimation {
            target: wave
            property: "opacity"
            from: 1
            to: 0
            duration: ink.duration
        }
    }
}
