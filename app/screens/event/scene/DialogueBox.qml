import QtQuick
import Velmoria

// The message window of a dialogue line, in design units: an outer margin of 20 (a tap there is
// the screen's own tap, even while the text types), the dark window 260 high with a white border
// of 3 and an inner margin of 32, the typed message, and the speaker's name tag straddling the
// window's top edge. A tap on the window completes the text or, once complete, moves on. MOD
// text is plain text: markup in a script shows as written.
Item {
    id: box

    required property EventSceneLayers layers
    required property DialogueBoxState typewriter
    property textBoxData textBox

    implicitHeight: 260 + 2 * 20

    MouseArea {
        objectName: "dialogueMargin"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: box.layers.tap()
    }

    Rectangle {
        id: window
        objectName: "dialogueWindow"
        anchors.fill: parent
        anchors.margins: 20
        color: UiColors.dialogueWindow
        border.color: UiColors.dialogueWindowBorder
        border.width: 3

        MouseArea {
            objectName: "dialogueWindowArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: box.typewriter.handleTap()
        }

        Item {
            anchors.fill: parent
            anchors.margins: 3 + 32
            clip: true

            Text {
                objectName: "dialogueText"
                width: parent.width
                text: box.typewriter.displayedText
                textFormat: Text.PlainText
                color: box.textBox.textColor
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.dialogue
                lineHeight: 1.6
                lineHeightMode: Text.ProportionalHeight
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        id: nameTag
        objectName: "nameTag"
        visible: box.textBox.speakerName !== ""
        x: window.x + 20
        y: window.y - 34
        width: box.typewriter.nameTagWidth(nameText.implicitWidth + 2 * 24, window.width)
        height: nameText.implicitHeight + 2 * 8
        color: UiColors.dialogueWindow
        border.color: box.textBox.nameBorderColor
        border.width: 3

        Text {
            id: nameText
            objectName: "nameText"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            verticalAlignment: Text.AlignVCenter
            text: box.textBox.speakerName
            textFormat: Text.PlainText
            color: UiColors.dialogueNameText
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.heading
            font.bold: true
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        // Only the part over the window belongs to the box; above it the margin takes the tap.
        MouseArea {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.max(0, nameTag.height - 34)
            cursorShape: Qt.PointingHandCursor
            onClicked: box.typewriter.handleTap()
        }
    }
}
