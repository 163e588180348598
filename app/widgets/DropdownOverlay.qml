import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The open list of a StyledDropdown, as an overlay entry: a transparent layer over the whole
// window that closes the list on a tap, and the list under the button, as wide as it and drawn at
// its scale k. A list longer than the room on screen scrolls.
Item {
    id: overlay

    required property Item dropdown
    required property StyledDropdownState dropdownState

    property real k: 1
    property rect listRect

    // What a tap outside the entries does, and Escape.
    function dismiss() {
        dropdownState.closeDropdown();
    }

    // Follows the button wherever it moves or scales.
    function relayout() {
        const scale = dropdownState.listScale(overlay);
        if (scale !== k)
            k = scale;
        const rect = dropdownState.listGeometry(overlay, entries.height + 2 * k);
        if (rect.x !== listRect.x || rect.y !== listRect.y || rect.width !== listRect.width
                || rect.height !== listRect.height)
            listRect = rect;
    }

    Component.onCompleted: relayout()
    onWidthChanged: relayout()
    onHeightChanged: relayout()

    Connections {
        target: overlay.Window.window

        function onAfterAnimating() {
            overlay.relayout();
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: overlay.dismiss()
    }

    Rectangle {
        objectName: "dropdownList"
        x: overlay.listRect.x
        y: overlay.listRect.y
        width: overlay.listRect.width
        height: overlay.listRect.height
        visible: overlay.dropdown.visible
        color: UiColors.dropdownListBackground
        border.color: UiColors.dropdownBorder
        border.width: overlay.k
        radius: 8 * overlay.k

        Flickable {
            id: list

            objectName: "dropdownFlickable"
            anchors.fill: parent
            anchors.margins: overlay.k
            contentHeight: entries.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: entries

                width: list.width
                onHeightChanged: overlay.relayout()

                Repeater {
                    model: overlay.dropdownState.items

                    Item {
                        required property int index
                        required property var modelData

                        objectName: "dropdownEntry" + index
                        width: entries.width
                        height: label.implicitHeight + 24 * overlay.k

                        DropdownIcon {
                            id: leading

                            x: 16 * overlay.k
                            anchors.verticalCenter: parent.verticalCenter
                            entry: parent.modelData
                            size: overlay.dropdown.textSize * overlay.k
                        }

                        Text {
                            id: label

                            x: leading.x + leading.width
                            width: parent.width - 16 * overlay.k - x - trailing.width
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: overlay.dropdown.textColor
                            font.family: Theme.fontFamily
                            font.pixelSize: overlay.dropdown.textSize * overlay.k
                            font.weight: overlay.dropdown.textWeight
                        }

                        DropdownIcon {
                            id: trailing

                            anchors.right: parent.right
                            anchors.rightMargin: 16 * overlay.k
                            anchors.verticalCenter: parent.verticalCenter
                            entry: parent.modelData
                            trailing: true
                            size: overlay.dropdown.textSize * overlay.k
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: overlay.dropdownState.pick(parent.index)
                        }
                    }
                }
            }
        }
    }
}
