import QtQuick

// Shows a value through its delegate and cross-fades when the value's key changes: the new
// content, on top, fades in from transparent while the old one fades out beneath it, both
// linearly over `duration`. A value with the same key replaces the content at once. The first
// value shows without a fade. The delegate declares `property var value`, which this item sets.
//     KeyedCrossFade {
//         value: layers.background          // a value with a `key`
//         duration: layers.backgroundFadeMs
//         delegate: Component { Item { property var value; ... } }
//     }
Item {
    id: fade

    property var value
    property int duration: 0
    property Component delegate

    // The content showing (front) and the one fading out beneath it.
    property int front: 0
    property string shownKey
    property bool started: false

    function layerAt(index) {
        return index === 0 ? first : second
    }

    function show(value) {
        if (value === undefined || value === null)
            return
        const key = String(value.key)
        const current = layerAt(front)
        if (started && key === shownKey) {
            current.shownValue = value
            return
        }
        shownKey = key
        if (!started || duration <= 0) {
            started = true
            fadeOut.stop()
            fadeIn.stop()
            layerAt(1 - front).active = false
            current.shownValue = value
            current.active = true
            current.opacity = 1
            return
        }
        fadeIn.stop()
        fadeOut.stop()
        const incoming = layerAt(1 - front)
        incoming.shownValue = value
        incoming.opacity = 0
        incoming.active = true
        incoming.z = 1
        current.z = 0
        front = 1 - front
        fadeOut.target = current
        fadeIn.target = incoming
        fadeOut.from = current.opacity
        fadeIn.start()
        fadeOut.start()
    }

    onValueChanged: show(value)
    Component.onCompleted: show(value)

    NumberAnimation {
        id: fadeIn
        objectName: "crossFadeIn"
        property: "opacity"
        to: 1
        duration: fade.duration
        easing.type: Easing.Linear
    }

    NumberAnimation {
        id: fadeOut
        objectName: "crossFadeOut"
        property: "opacity"
        to: 0
        duration: fade.duration
        easing.type: Easing.Linear
        onFinished: {
            if (target)
                target.active = false
        }
    }

    Loader {
        id: first
        objectName: "crossFadeFirst"
        property var shownValue
        anchors.fill: parent
        active: false
        sourceComponent: fade.delegate
    }

    Loader {
        id: second
        objectName: "crossFadeSecond"
        property var shownValue
        anchors.fill: parent
        active: false
        sourceComponent: fade.delegate
    }

    Binding {
        target: first.item
        property: "value"
        value: first.shownValue
        when: first.item !== null
    }

    Binding {
        target: second.item
        property: "value"
        value: second.shownValue
        when: second.item !== null
    }
}
