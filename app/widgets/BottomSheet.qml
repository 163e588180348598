import QtQuick
import Velmoria

// A modal sheet of the dialog service, as an overlay entry: a scrim, and a panel that rises from
// the bottom edge with one row per action (icon and label). A row acts at once; a tap on the scrim
// and Escape close the sheet without a value. Lengths are design lengths times the canvas scale.
Item {
    id: sheet

    required property DialogRoute route
    property Item backdrop: null

    readonly property real s: {
        Window.width;
        Window.height;
        ResponsiveHelper.designResolution;
        return ResponsiveHelper.getScale(sheet);
    }
    // 0 closed to 1 open.
    property real shown: 0
    // Set once the opening transition has ended: until then the layer lets no press through.
    property bool entered: false

    // What a tap on the scrim does, and Escape.
    function dismiss() {
        route.dismiss();
    }

    Component.onCompleted: {
        route.retain();
        opening.start();
    }
    Component.onDestruction: {
        if (route)
            route.release();
    }

    Connections {
        target: sheet.route

        function onClosed() {
            opening.stop();
            closing.start();
        }
    }

    NumberAnimation {
        id: opening

        target: sheet; property: "shown"; to: 1; duration: 300; easing.type: Easing.OutCubic
        onFinished: sheet.entered = true
    }
    NumberAnimation {
        id: closing

        target: sheet; property: "shown"; to: 0; duration: 300; easing.type: Easing.InCubic
        onFinished: sheet.parent.close(sheet)
    }

    Rectangle {
        objectName: "sheetScrim"
        anchors.fill: parent
        color: UiColors.dialogScrim
        opacity: sheet.shown

        MouseArea {
            anchors.fill: parent
            enabled: sheet.route.isOpen
            onClicked: sheet.dismiss()
        }
    }

    Rectangle {
        id: panel

        objectName: "sheetPanel"
        width: parent.width
        height: entries.height + 40 * sheet.s
        y: parent.height - height * sheet.shown
        color: UiColors.sheetBackground

        // Taps on the panel stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: entries

            x: 20 * sheet.s
            y: 20 * sheet.s
            width: parent.width - 40 * sheet.s

            Repeater {
                model: sheet.route.actions

                delegate: Item {
                    id: entry

                    required property dialogActionData modelData
                    required property int index

                    objectName: "sheetEntry" + index
                    width: entries.width
                    height: 56 * sheet.s

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16 * sheet.s
                        spacing: 32 * sheet.s

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.icon
                            color: UiColors.sheetText
                            font.family: "Material Icons"
                            font.pixelSize: TextSizes.icon * sheet.s
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            color: UiColors.sheetText
                            font.family: Theme.fontFamily
                            font.pixelSize: TextSizes.body * sheet.s
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: sheet.route.isOpen
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.route.press(entry.index)
                    }
                }
            }
        }
    }
}
