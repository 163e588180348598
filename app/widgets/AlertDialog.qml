import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// A plain alert of the dialog service, as an overlay entry: a scrim, and a light panel with the
// title, the text and a row of text buttons at its end. A tap on the scrim and Escape close it
// without a value. Lengths are design lengths times the canvas scale.
Item {
    id: alert

    required property DialogRoute route
    property Item backdrop: null

    readonly property real s: {
        Window.width;
        Window.height;
        ResponsiveHelper.designResolution;
        return ResponsiveHelper.getScale(alert);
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
        target: alert.route

        function onClosed() {
            opening.stop();
            closing.start();
        }
    }

    NumberAnimation {
        id: opening

        target: alert; property: "shown"; to: 1; duration: 150; easing.type: Easing.OutCubic
        onFinished: alert.entered = true
    }
    NumberAnimation {
        id: closing

        target: alert; property: "shown"; to: 0; duration: 150; easing.type: Easing.InCubic
        onFinished: alert.parent.close(alert)
    }

    Rectangle {
        anchors.fill: parent
        color: UiColors.dialogScrim
        opacity: alert.shown
        Accessible.role: Accessible.Button
        Accessible.name: alert.route.dismissLabel

        // Modal: nothing below takes a tap or scrolls while the alert is shown.
        MouseArea {
            objectName: "dialogBarrier"
            anchors.fill: parent
            onClicked: alert.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel

        objectName: "dialogPanel"
        width: Math.min(560 * alert.s, alert.width - 80 * alert.s)
        height: content.height
        anchors.centerIn: parent
        radius: 28 * alert.s
        color: UiColors.alertSurface
        opacity: alert.shown
        scale: 0.9 + 0.1 * alert.shown

        // Taps on the panel stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: content

            width: parent.width
            padding: 24 * alert.s
            spacing: 16 * alert.s

            Text {
                objectName: "dialogTitle"
                width: content.width - 2 * content.padding
                text: alert.route.title
                visible: text.length > 0
                color: UiColors.alertTitle
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.popupTitle * alert.s
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "dialogMessage"
                width: content.width - 2 * content.padding
                text: alert.route.message
                color: UiColors.alertText
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.body * alert.s
                lineHeight: 1.4
                wrapMode: Text.Wrap
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: content.padding
                spacing: 8 * alert.s

                Repeater {
                    model: alert.route.actions

                    AbstractButton {
                        id: action

                        required property int index
                        required property dialogActionData modelData

                        objectName: "dialogButton" + index
                        implicitWidth: Math.max(64 * alert.s, label.implicitWidth + 24 * alert.s)
                        implicitHeight: 40 * alert.s
                        onClicked: alert.route.press(index)

                        background: Rectangle {
                            radius: height / 2
                            color: action.down || action.hovered ? UiColors.alertActionPressed
                                                                 : "transparent"
                        }
                        contentItem: Text {
                            id: label

                            text: action.modelData.label
                            color: UiColors.alertAction
                            font.family: Theme.fontFamily
                            font.pixelSize: TextSizes.body * alert.s
                            font.weight: Font.Medium
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }
}
