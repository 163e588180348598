import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Velmoria

// One dialog of the dialog service, as an overlay entry: the barrier, and the dark blurred panel
// with the pulsing icon, the title, the scrolling body and the row of buttons. Every length is a
// design length times the canvas scale s, since the dialog is not on the canvas.
Item {
    id: dialog

    required property DialogRoute route
    // The screens the panel blurs.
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
    property real barrierShown: 0
    // Set once the opening transition has ended: until then the layer lets no press through.
    property bool entered: false

    // What a tap on the barrier does, and Escape.
    function dismiss() {
        route.dismiss();
    }

    Component.onCompleted: {
        route.retain();
        opening.start();
    }
    // The route goes only after the view that reads it.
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

    // The panel eases out cubically, the barrier eases; closing runs each curve mirrored, so that
    // it retraces the opening.
    ParallelAnimation {
        id: opening

        onFinished: dialog.entered = true

        NumberAnimation {
            target: dialog; property: "shown"; to: 1; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
        }
        NumberAnimation {
            target: dialog; property: "barrierShown"; to: 1; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
        }
    }
    ParallelAnimation {
        id: closing

        onFinished: dialog.parent.close(dialog)

        NumberAnimation {
            target: dialog; property: "shown"; to: 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.645, 0, 0.785, 0.39, 1, 1]
        }
        NumberAnimation {
            target: dialog; property: "barrierShown"; to: 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.75, 0, 0.75, 0.9, 1, 1]
        }
    }

    Rectangle {
        id: barrier

        anchors.fill: parent
        color: UiColors.dialogScrim
        opacity: dialog.barrierShown
        Accessible.role: Accessible.Button
        Accessible.name: dialog.route.dismissLabel

        // Modal: nothing below takes a tap or scrolls while the dialog is shown.
        MouseArea {
            objectName: "dialogBarrier"
            anchors.fill: parent
            onClicked: dialog.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: panel

        objectName: "dialogPanel"
        readonly property real maxWidth: Math.min(768 * dialog.s, dialog.width - 80 * dialog.s)
        readonly property real maxHeight: Math.min(864 * dialog.s, dialog.height - 120 * dialog.s)

        // The centred row of buttons stretches the panel to its full width.
        width: maxWidth
        height: header.height + body.height + buttons.height
        anchors.centerIn: parent
        opacity: dialog.shown
        scale: 0.8 + 0.2 * dialog.shown

        Rectangle {
            id: shadowShape

            anchors.fill: parent
            radius: 20 * dialog.s
            color: UiColors.dialogShadowShape
            visible: false
        }

        DropShadow {
            anchors.fill: shadowShape
            source: shadowShape
            color: UiColors.dialogShadow
            verticalOffset: 20 * dialog.s
            radius: 40 * dialog.s
            samples: Math.ceil(radius) * 2 + 1
            transparentBorder: true
        }

        DialogPanelFace {
            id: face

            anchors.fill: parent
            s: dialog.s
            backdrop: dialog.backdrop
            backdropRect: dialog.backdrop ? dialog.mapToItem(dialog.backdrop, panel.x, panel.y,
                                                             panel.width, panel.height)
                                          : Qt.rect(0, 0, 0, 0)
            barrierOpacity: 0.6 * dialog.barrierShown
        }

        DialogHeader {
            id: header

            width: panel.width
            s: dialog.s
            route: dialog.route
        }

        Flickable {
            id: body

            objectName: "dialogBody"
            y: header.height
            width: panel.width
            height: Math.max(0, Math.min(bodyColumn.height, panel.maxHeight - header.height - buttons.height))
            contentHeight: bodyColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: body.contentHeight > body.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: bodyColumn

                x: 32 * dialog.s
                width: body.width - 64 * dialog.s
                topPadding: 16 * dialog.s
                bottomPadding: 16 * dialog.s

                Loader {
                    id: contentLoader

                    width: parent.width
                    active: dialog.route.content !== null
                    sourceComponent: dialog.route.content
                }

                Text {
                    id: message

                    objectName: "dialogMessage"
                    visible: dialog.route.content === null
                    width: parent.width
                    text: dialog.route.message
                    color: UiColors.dialogMessage
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.dialogText * dialog.s
                    lineHeight: 1.6
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }

        Item {
            id: buttons

            y: header.height + body.height
            width: panel.width
            height: buttonRow.height + 48 * dialog.s

            Row {
                id: buttonRow

                y: 16 * dialog.s
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12 * dialog.s

                Repeater {
                    model: dialog.route.actions

                    DialogActionButton {
                        required property int index
                        required property dialogActionData modelData

                        objectName: "dialogButton" + index
                        action: modelData
                        s: dialog.s
                        onClicked: dialog.route.press(index)
                    }
                }
            }
        }
    }
}
