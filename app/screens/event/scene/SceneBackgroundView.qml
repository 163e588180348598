import QtQuick
import Velmoria

// One background of the event screen: the event's own image (a CG or a picture of its MOD)
// covering the area, or, when there is none or it fails to load, the location background.
Item {
    id: view

    property sceneBackgroundData value

    readonly property bool imageFailed: view.value.image === "" || image.status === Image.Error

    clip: true

    Image {
        id: image
        objectName: "sceneBackgroundImage"
        anchors.fill: parent
        visible: !view.imageFailed
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        cache: false
        source: view.value.image === "" ? "" : ImageSource.url(view.value.image)
    }

    BackgroundView {
        objectName: "sceneBackgroundFallback"
        anchors.fill: parent
        visible: view.imageFailed
        background: view.value.fallback
    }
}
