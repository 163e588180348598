import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The dialog panel's face: the screens behind it blurred (Gaussian, sigma 10) and darkened as the
// barrier darkens them, under the dark diagonal gradient, rounded, with a faint white border.
Item {
    id: face

    required property real s
    // The screens, and where the panel stands over them.
    property Item backdrop: null
    property rect backdropRect
    property real barrierOpacity: 0

    readonly property real radius: 20 * s

    Item {
        id: layers

        anchors.fill: parent
        visible: false

        Loader {
            anchors.fill: parent
            active: face.backdrop !== null

            sourceComponent: Item {
                // Room for the blur to reach in from outside the panel's edges.
                readonly property real margin: 30

                ShaderEffectSource {
                    id: behind

                    width: face.width + 2 * parent.margin
                    height: face.height + 2 * parent.margin
                    sourceItem: face.backdrop
                    sourceRect: Qt.rect(face.backdropRect.x - parent.margin,
                                        face.backdropRect.y - parent.margin, width, height)
                    visible: false
                }

                GaussianBlur {
                    objectName: "dialogBlur"
                    x: -parent.margin
                    y: -parent.margin
                    width: behind.width
                    height: behind.height
                    source: behind
                    deviation: 10
                    radius: 30
                    samples: 61
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            color: UiColors.dialogBackdropShade
            opacity: face.barrierOpacity
        }

        LinearGradient {
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: UiColors.dialogPanelGradientStart }
                GradientStop { position: 1; color: UiColors.dialogPanelGradientEnd }
            }
        }
    }

    Rectangle {
        id: shape

        anchors.fill: parent
        radius: face.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: layers
        maskSource: shape
    }

    Rectangle {
        anchors.fill: parent
        radius: face.radius
        color: "transparent"
        border.color: UiColors.dialogPanelBorder
        border.width: 1.5 * face.s
    }
}
