import QtQuick
import Velmoria

// What the event screen shows while an event plays: the background over the whole window and,
// on the design canvas, the three portrait slots and the dialogue box, all computed by the
// layers. Taps count only where something is drawn: a shown portrait's box and the dialogue
// box with its margin.
Item {
    id: view

    required property EventSceneLayers layers

    anchors.fill: parent

    KeyedCrossFade {
        objectName: "backgroundLayer"
        anchors.fill: parent
        value: view.layers.background
        duration: view.layers.backgroundFadeMs
        delegate: Component {
            SceneBackgroundView {}
        }
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: UiColors.eventCanvasBackground

        Item {
            id: canvas
            objectName: "eventCanvas"
            anchors.fill: parent

            onWidthChanged: view.layers.setCanvasSize(Qt.size(width, height))
            onHeightChanged: view.layers.setCanvasSize(Qt.size(width, height))

            Repeater {
                model: 3

                PortraitSlotView {
                    required property int index

                    objectName: "portraitSlot" + index
                    anchors.fill: parent
                    layers: view.layers
                    slotIndex: index
                    slot: view.layers.portraits[index]
                }
            }

            Loader {
                objectName: "dialogueBoxLoader"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 30
                height: 260 + 2 * 20
                active: view.layers.textBox.shown && view.layers.dialogueBox !== null
                sourceComponent: DialogueBox {
                    layers: view.layers
                    typewriter: view.layers.dialogueBox
                    textBox: view.layers.textBox
                }
            }
        }
    }
}
