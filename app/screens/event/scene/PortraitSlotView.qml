import QtQuick
import Velmoria

// One portrait slot on the design canvas: the portrait fitted into the box the layers computed,
// tinted by its factors and drawn at its opacity, cross-faded when the slot's key changes. Its
// decoded size goes back to the layers, which place it. A tap on a shown portrait's box is the
// screen's tap.
Item {
    id: slotView

    required property EventSceneLayers layers
    required property int slotIndex
    property portraitSlotData slot

    KeyedCrossFade {
        anchors.fill: parent
        value: slotView.slot
        duration: slotView.layers.portraitFadeMs
        delegate: Component {
            Item {
                id: content

                property portraitSlotData value

                Item {
                    objectName: "portraitBox"
                    visible: content.value.shown
                    x: content.value.geometry.x
                    y: content.value.geometry.y
                    width: content.value.geometry.width
                    height: content.value.geometry.height
                    opacity: content.value.opacity

                    PortraitTint {
                        anchors.fill: parent
                        factors: content.value.factors

                        Image {
                            objectName: "portraitImage"
                            anchors.fill: parent
                            asynchronous: true
                            cache: false
                            fillMode: Image.PreserveAspectFit
                            source: content.value.image === "" ? ""
                                                               : ImageSource.url(content.value.image)
                            onStatusChanged: {
                                if (status === Image.Ready
                                        && content.value.image === slotView.slot.image)
                                    slotView.layers.setPortraitImageSize(
                                        slotView.slotIndex,
                                        Qt.size(implicitWidth, implicitHeight))
                            }
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: slotView.layers.tap()
                    }
                }
            }
        }
    }
}
