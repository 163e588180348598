import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// A raised button drawn in a ButtonStyle (UiConstants.primaryButtonStyle unless another is
// given): an optional icon of the standard set before the label. Disabled, it is greyed and takes
// no clicks.
Item {
    id: button

    property buttonStyle buttonStyle: UiConstants.primaryButtonStyle
    property string text
    // A name of the standard icon set; empty for none.
    property string icon
    property real iconSize: TextSizes.buttonIcon
    property real fontSize: TextSizes.buttonLabel
    property int fontWeight: Font.Medium
    // A small spinner in place of the icon, for a button whose work is under way.
    property bool busy: false
    readonly property bool pressed: pointer.pressed
    readonly property bool hovered: pointer.containsMouse

    signal clicked

    implicitWidth: content.implicitWidth + buttonStyle.paddingLeft + buttonStyle.paddingRight
    implicitHeight: Math.max(36, content.implicitHeight + buttonStyle.paddingTop
                                 + buttonStyle.paddingBottom)

    Rectangle {
        id: face

        anchors.fill: parent
        radius: button.buttonStyle.shape.radius
        color: button.enabled ? button.buttonStyle.backgroundColor
                              : UiColors.disabledButtonBackground
        layer.enabled: button.enabled && button.buttonStyle.elevation > 0
        layer.effect: DropShadow {
            color: button.buttonStyle.shadowColor
            verticalOffset: button.buttonStyle.elevation / 2
            radius: button.buttonStyle.elevation * 2
            samples: Math.ceil(radius) * 2 + 1
            transparentBorder: true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: face.radius
        visible: button.enabled && (button.pressed || button.hovered)
        color: button.buttonStyle.overlayColor
    }

    Row {
        id: content

        readonly property color foreground: button.enabled
            ? button.buttonStyle.foregroundColor
            : UiColors.disabledButtonForeground

        anchors.centerIn: parent
        spacing: 8

        Loader {
            objectName: "buttonSpinner"
            anchors.verticalCenter: parent.verticalCenter
            active: button.busy
            visible: active
            width: 20
            height: 20

            sourceComponent: Item {
                AppCircularProgressIndicator {
                    anchors.centerIn: parent
                    scale: 20 / 36
                }
            }
        }

        Text {
            objectName: "buttonIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon !== "" && !button.busy
            text: button.icon
            color: content.foreground
            font.family: "Material Icons"
            font.pixelSize: button.iconSize
        }

        Text {
            objectName: "buttonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: content.foreground
            font.family: Theme.fontFamily
            font.pixelSize: button.fontSize
            font.weight: button.fontWeight
        }
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
