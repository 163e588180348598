import QtQuick

// Shows a value through its delegate and cross-fades when the value's key changes: the new
// content, on top, fades in from transparent while what is on screen fades out beneath it, both
// linearly over `duration`. A change during a fade starts from what is on screen then: every
// layer still showing fades out from where it stands, none is dropped or reused, so the picture
// never dips to the backdrop. A value with the same key replaces the front content at once. The
// first value shows without a fade. The delegate declares `property var value`, which this item
// sets.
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

    // The layers showing, front last.
    property var layers: []
    property string shownKey
    property int nextZ: 0

    function addLayer(value, opacity) {
        const layer = layerComponent.createObject(fade, {
            "shownValue": value,
            "opacity": opacity,
            "z": nextZ
        })
        nextZ += 1
        layers = layers.concat([layer])
        return layer
    }

    function dropLayer(layer) {
        layers = layers.filter(shown => shown !== layer)
        // Gone from the picture now; the object itself goes on a later turn.
        layer.visible = false
        layer.destroy()
    }

    function show(value) {
        if (value === undefined || value === null)
            return
        const key = String(value.key)
        if (layers.length > 0 && key === shownKey) {
            layers[layers.length - 1].shownValue = value
            return
        }
        shownKey = key
        if (layers.length === 0 || duration <= 0) {
            for (const layer of layers)
                layer.destroy()
            layers = []
            addLayer(value, 1)
            return
        }
        for (const layer of layers)
            layer.fadeOut()
        addLayer(value, 0).fadeIn()
    }

    onValueChanged: show(value)
    Component.onCompleted: show(value)

    Component {
        id: layerComponent

        Loader {
            id: layer

            property var shownValue

            function fadeIn() {
                fadeTo(1)
            }
            function fadeOut() {
                fadeTo(0)
            }
            function fadeTo(target) {
                animation.stop()
                animation.from = opacity
                animation.to = target
                animation.start()
            }

            objectName: "crossFadeLayer"
            anchors.fill: parent
            sourceComponent: fade.delegate

            Binding {
                target: layer.item
                property: "value"
                value: layer.shownValue
                when: layer.item !== null
            }

            // From the opacity it has now, linearly over the whole fade.
            NumberAnimation {
                id: animation

                target: layer
                property: "opacity"
                duration: fade.duration
                easing.type: Easing.Linear
                onFinished: {
                    if (to === 0)
                        fade.dropLayer(layer)
                }
            }
        }
    }
}
