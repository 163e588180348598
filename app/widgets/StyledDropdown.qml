import QtQuick
import Velmoria

// A dark drop-down chooser. The screen passes `value` and `items` (DropdownEntry values: the value,
// the text and the icons around it) and hears picks through `changed`; the dropdown never changes
// its own value. The button shows the entry of the value, else its first entry; without a value
// the hint, or nothing. Set `width` for a button of exactly that width.
Rectangle {
    id: control

    property alias value: controlState.value
    property alias items: controlState.items
    property alias hint: controlState.hint
    // A UiColors text style for the button and the list; white regular 20 when not given.
    property var textStyle: null
    readonly property color textColor: textStyle ? textStyle.color : UiColors.dropdownText
    readonly property real textSize: textStyle ? textStyle.size : 20
    readonly property int textWeight: textStyle ? textStyle.weight : 400
    readonly property alias isOpen: controlState.isOpen
    // A style without a shadow, for the button when none is given.
    property textStyle plainStyle
    readonly property var shownEntry: controlState.shownIndex >= 0
                                      ? controlState.items[controlState.shownIndex] : null

    signal changed(var value)

    implicitWidth: leading.width + shown.implicitWidth + trailing.width + arrow.implicitWidth + 32
    implicitHeight: Math.max(shown.implicitHeight, arrow.implicitHeight) + 20
    color: UiColors.dropdownBackground
    border.color: UiColors.dropdownBorder
    border.width: 1
    radius: 8

    StyledDropdownState {
        id: controlState

        button: control
        list: listComponent
        onChanged: picked => control.changed(picked)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: controlState.toggleDropdown()
    }

    DropdownIcon {
        id: leading

        objectName: "dropdownShownIcon"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        entry: control.shownEntry
        size: control.textSize
    }

    ShadowText {
        id: shown

        objectName: "dropdownShown"
        anchors.left: leading.right
        anchors.right: trailing.left
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        textStyle: control.textStyle ? control.textStyle : control.plainStyle
        color: control.textColor
        font.pixelSize: control.textSize
        font.weight: control.textWeight
        text: controlState.shownIndex >= 0 ? controlState.items[controlState.shownIndex].text
                                           : controlState.showsHint ? controlState.hint : ""
    }

    DropdownIcon {
        id: trailing

        objectName: "dropdownShownTrailingIcon"
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        entry: control.shownEntry
        trailing: true
        size: control.textSize
    }

    Text {
        id: arrow

        objectName: "dropdownArrow"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: controlState.isOpen ? "arrow_drop_up" : "arrow_drop_down"
        color: UiColors.dropdownArrow
        font.family: "Material Icons"
        font.pixelSize: TextSizes.icon
    }

    Component {
        id: listComponent

        DropdownOverlay {
            dropdown: control
            dropdownState: controlState
        }
    }
}
