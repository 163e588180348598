import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// A label beside a text field, with a red message line under the field. The field starts after
// `labelWidth`, or after the label when the label is wider (a longer language). With a
// `maximumLength` the field takes no more and shows how much of it is used. The field shows `value`
// and reports its committed text through `edited`: what the input method is still composing is
// not part of it.
Item {
    id: root

    property alias label: labelText.text
    property string value
    property alias placeholder: input.placeholderText
    // Empty for none.
    property string message
    // The objectName of the text field itself.
    property string fieldName
    property real labelWidth: 160
    // 0 for no limit.
    property int maximumLength: 0
    readonly property real fieldX: Math.max(labelWidth, labelText.implicitWidth + 16)
    readonly property alias field: input

    signal edited(string text)

    implicitWidth: labelWidth + 300
    implicitHeight: input.height + (messageText.visible ? messageText.implicitHeight + 6 : 0)

    Text {
        id: labelText

        objectName: root.fieldName + "Label"
        height: input.height
        verticalAlignment: Text.AlignVCenter
        color: UiColors.brightText
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.field
        textFormat: Text.PlainText
    }

    TextField {
        id: input

        objectName: root.fieldName
        x: root.fieldX
        width: root.width - root.fieldX
        height: 64
        text: root.value
        maximumLength: root.maximumLength > 0 ? root.maximumLength : 32767
        rightPadding: counter.visible ? counter.width + 16 : padding
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.field
        color: UiColors.brightText
        placeholderTextColor: UiColors.dimmedText
        background: Rectangle {
            color: UiColors.backgroundDark
            radius: 8
            border.width: 2
            border.color: root.message !== "" ? UiColors.fieldMessage : UiColors.dimmedText
        }
        onTextChanged: root.edited(text)

        Text {
            id: counter

            objectName: root.fieldName + "Counter"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: root.maximumLength > 0
            text: input.length + " / " + root.maximumLength
            color: UiColors.dimmedText
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.message
        }
    }

    Text {
        id: messageText

        objectName: root.fieldName + "Message"
        x: root.fieldX
        anchors.top: input.bottom
        anchors.topMargin: 6
        width: input.width
        visible: text !== ""
        text: root.message
        color: UiColors.fieldMessage
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.message
        textFormat: Text.PlainText
    }
}
