import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The choice dialog of the dialog service, as an overlay entry: a dark barrier that takes every
// tap without closing anything, and a box 720 s wide (inside 800 s, 60 s above and below) with the
// question, then one item per choice. Only a pick closes it; Escape does nothing either. Every
// length is a design length times the canvas scale s, since the dialog is not on the canvas.
Item {
    id: dialog

    required property DialogRoute route
    // Unused: the scene behind stays as it is, only darkened.
    property Item backdrop: null

    readonly property real s: {
        // Read so that the scale follows the window and the design resolution.
        Window.width;
        Window.height;
        ResponsiveHelper.designResolution;
        return ResponsiveHelper.getScale(dialog);
    }
    // 0 closed to 1 open, along the transition's curve.
    property real shown: 0
    // Set once the opening transition has ended: until then the layer lets no press through.
    property bool entered: false

    // What Escape does: nothing, a choice must be made.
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
        target: dialog.route

        function onClosed() {
            opening.stop();
            closing.start();
        }
    }

    NumberAnimation {
        id: opening

        target: dialog; property: "shown"; to: 1; duration: 300
        easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
        onFinished: dialog.entered = true
    }
    NumberAnimation {
        id: closing

        target: dialog; property: "shown"; to: 0; duration: 300
        easing.type: Easing.BezierSpline; easing.bezierCurve: [0.645, 0, 0.785, 0.39, 1, 1]
        onFinished: dialog.parent.close(dialog)
    }

    Rectangle {
        objectName: "choiceBarrier"
        anchors.fill: parent
        color: UiColors.choiceDialogScrim
        opacity: dialog.shown

        // Modal: a tap or a wheel turn outside the box reaches nothing and closes nothing.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: frame

        objectName: "choiceFrame"
        width: 800 * dialog.s
        height: Math.min(box.implicitHeight + 120 * dialog.s, dialog.height)
        anchors.centerIn: parent
        opacity: dialog.shown
        scale: 0.8 + 0.2 * dialog.shown

        Rectangle {
            id: box

            objectName: "choiceBox"
            readonly property real padding: 32 * dialog.s

            implicitHeight: header.height + items.height + 2 * padding + 24 * dialog.s
            x: 40 * dialog.s
            y: 60 * dialog.s
            width: 720 * dialog.s
            height: frame.height - 120 * dialog.s
            radius: 20 * dialog.s
            color: UiColors.dialogPanelGradientStart
            border.color: UiColors.dialogPanelBorder
            border.width: 1.5 * dialog.s

            Row {
                id: header

                x: box.padding
                y: box.padding
                width: box.width - 2 * box.padding
                spacing: 12 * dialog.s

                Text {
                    id: questionIcon

                    objectName: "choiceIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.route.icon
                    color: dialog.route.iconColor
                    font.family: "Material Icons"
                    font.pixelSize: TextSizes.titleIcon * dialog.s
                }

                Text {
                    objectName: "choiceTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: header.width - questionIcon.width - header.spacing
                    text: dialog.route.title
                    textFormat: Text.PlainText
                    color: UiColors.dialogTitle
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.dialogTitle * dialog.s
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Flickable {
                id: list

                objectName: "choiceList"
                x: box.padding
                y: header.y + header.height + 24 * dialog.s
                width: box.width - 2 * box.padding
                height: box.height - y - box.padding
                contentHeight: items.height
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: items

                    width: list.width
                    spacing: 20 * dialog.s

                    Repeater {
                        model: dialog.route.choices

                        ChoiceItem {
                            required property int index
                            required property string modelData

                            objectName: "choiceItem" + index
                            width: items.width
                            text: modelData
                            number: index + 1
                            s: dialog.s
                            onTapped: dialog.route.choose(index)
                        }
                    }
                }
            }
        }
    }
}
