import QtQuick
import Velmoria

// A white spinner without a value; with a message, the message centred under it.
Column {
    id: indicator

    property real strokeWidth: 4
    // Empty for none.
    property string message

    spacing: 12

    Canvas {
        id: spinner
        objectName: "spinnerArc"

        // The drawn part of the circle, in turns; it grows and shrinks while the circle turns.
        property real sweep: 0.1

        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 36
        onSweepChanged: requestPaint()
        onPaint: {
            const context = getContext("2d");
            context.reset();
            context.strokeStyle = UiColors.progressSpinner;
            context.lineWidth = indicator.strokeWidth;
            const radius = (width - indicator.strokeWidth) / 2;
            context.beginPath();
            context.arc(width / 2, height / 2, radius, 0, sweep * 2 * Math.PI, false);
            context.stroke();
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1400
            loops: Animation.Infinite
            running: indicator.visible
        }
        SequentialAnimation on sweep {
            loops: Animation.Infinite
            running: indicator.visible
            NumberAnimation { from: 0.1; to: 0.75; duration: 700; easing.type: Easing.InOutCubic }
            NumberAnimation { from: 0.75; to: 0.1; duration: 700; easing.type: Easing.InOutCubic }
        }
    }

    ShadowText {
        objectName: "message"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: indicator.message !== ""
        text: indicator.message
        horizontalAlignment: Text.AlignHCenter
        textStyle: UiColors.bodyTextStyle(TextSizes.body)
    }
}
