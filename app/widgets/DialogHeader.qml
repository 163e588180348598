import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The dialog's header: the icon in its pulsing tinted circle, when the dialog has one, and the
// title under it.
Item {
    id: header

    required property real s
    required property DialogRoute route

    implicitHeight: column.height + 48 * s

    height: implicitHeight

    Column {
        id: column

        x: 32 * header.s
        y: 32 * header.s
        width: header.width - 64 * header.s
        spacing: 20 * header.s

        Item {
            id: circle

            objectName: "dialogIcon"
            // A dialog without an icon shows no empty circle.
            visible: header.route.icon !== ""
            width: 80 * header.s
            height: width
            anchors.horizontalCenter: parent.horizontalCenter

            // Forth and back for as long as the dialog is shown.
            SequentialAnimation on scale {
                loops: Animation.Infinite

                NumberAnimation {
                    from: 0.95; to: 1.05; duration: 1500
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
                NumberAnimation {
                    from: 1.05; to: 0.95; duration: 1500
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
            }

            Rectangle {
                id: disc

                anchors.fill: parent
                radius: width / 2
                visible: false
            }

            LinearGradient {
                anchors.fill: parent
                source: disc
                start: Qt.point(0, 0)
                end: Qt.point(width, height)
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: header.route.iconCircleStart
                    }
                    GradientStop {
                        position: 1
                        color: header.route.iconCircleEnd
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: header.route.iconRing
                border.width: 2 * header.s
            }

            Text {
                anchors.centerIn: parent
                text: header.route.icon
                color: header.route.iconColor
                font.family: "Material Icons"
                font.pixelSize: TextSizes.dialogIcon * header.s
            }
        }

        Text {
            id: title

            objectName: "dialogTitle"
            width: parent.width
            text: header.route.title
            color: UiColors.dialogTitle
            font.family: Theme.fontFamily
            font.pixelSize: TextSizes.dialogTitle * header.s
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            layer.enabled: true
            layer.effect: DropShadow {
                color: UiColors.dialogTitleShadow
                verticalOffset: 2 * header.s
                radius: 4 * header.s
                samples: Math.ceil(radius) * 2 + 1
                transparentBorder: true
            }
        }
    }
}
