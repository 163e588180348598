import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// A save-name field inside a dialog: one line of white text on a faint white fill, outlined,
// with its label above, its hint while empty and its note (when there is one) beneath. Focused
// at once; every change goes to the field's model.
Column {
    id: input

    property SaveNameField field: null

    spacing: 6
    leftPadding: 20
    rightPadding: 20

    Text {
        text: input.field ? input.field.label : ""
        color: UiColors.saveNameHint
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.caption
    }

    TextField {
        id: entry

        objectName: "saveNameText"
        width: input.width - input.leftPadding - input.rightPadding
        text: input.field ? input.field.text : ""
        placeholderText: input.field ? input.field.hint : ""
        placeholderTextColor: UiColors.saveNameHint
        color: UiColors.saveNameText
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.body
        focus: true
        background: Rectangle {
            color: UiColors.saveNameFill
            border.color: UiColors.saveNameOutline
            radius: UiConstants.borderRadius
        }
        onTextEdited: {
            if (input.field)
                input.field.text = entry.text;
        }
        Component.onCompleted: forceActiveFocus()
    }

    Text {
        objectName: "saveNameNote"
        visible: text !== ""
        width: entry.width
        horizontalAlignment: Text.AlignHCenter
        text: input.field ? input.field.note : ""
        color: UiColors.saveNameNote
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.caption
    }
}
