import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// One settings slider, 0 to 1 in steps of 0.1: blue on the filled side, the light primary colour
// on the other, and the value's percentage above the handle while it is pressed. Every move
// reports the new position; the holder's value comes back through `settingValue`.
Slider {
    id: slider

    property real settingValue
    // The screen whose rule makes the label.
    property SettingsScreenState screenState

    signal valueMoved(real value)

    from: 0
    to: 1
    stepSize: 0.1
    snapMode: Slider.SnapAlways
    value: settingValue
    onMoved: slider.valueMoved(slider.value)

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: UiColors.primaryLight

        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: UiColors.blue
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 20
        height: 20
        radius: 10
        color: UiColors.blue

        Rectangle {
            objectName: slider.objectName + "Label"
            visible: slider.pressed
            anchors.bottom: parent.top
            anchors.bottomMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.implicitWidth + 16
            height: label.implicitHeight + 8
            radius: 4
            color: UiColors.blue

            property alias text: label.text

            Text {
                id: label

                anchors.centerIn: parent
                text: slider.screenState ? slider.screenState.percentLabel(slider.value) : ""
                color: UiColors.saveLoadForeground
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.caption
            }
        }
    }
}
