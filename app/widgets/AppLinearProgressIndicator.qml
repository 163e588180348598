import QtQuick
import Velmoria

// A blue bar over a faint track showing a value from 0 to 1, or running without one; optionally
// with the percentage and a label centred under it. It takes the width it is given.
Item {
    id: indicator

    // A real from 0 to 1; undefined for a running bar.
    property var value
    property real minHeight: 4
    property bool showPercentage: false
    // Empty for none.
    property string label
    property textStyle labelStyle: UiColors.bodyTextStyle(TextSizes.body)
    // The gap between the bar and each text line.
    property real spacing: 0

    implicitHeight: column.implicitHeight

    AppLinearProgressIndicatorState {
        id: bar
        value: indicator.value
        showPercentage: indicator.showPercentage
        label: indicator.label
        spacing: indicator.spacing
    }

    Column {
        id: column
        width: parent.width

        Rectangle {
            id: track
            objectName: "track"
            width: parent.width
            height: indicator.minHeight
            color: UiColors.progressBarBackground
            clip: true

            Rectangle {
                objectName: "fill"
                visible: bar.hasValue
                width: track.width * bar.fraction
                height: track.height
                color: UiColors.blue
            }
            Rectangle {
                id: runner
                visible: !bar.hasValue
                width: track.width * 0.4
                height: track.height
                color: UiColors.blue

                NumberAnimation on x {
                    from: -runner.width
                    to: track.width
                    duration: 1800
                    loops: Animation.Infinite
                    running: runner.visible && indicator.visible
                }
            }
        }
        Item {
            width: 1
            height: bar.percentageGap
            visible: bar.percentageShown
        }
        ShadowText {
            objectName: "percentage"
            width: parent.width
            visible: bar.percentageShown
            text: bar.percentageText
            horizontalAlignment: Text.AlignHCenter
            textStyle: indicator.labelStyle
        }
        Item {
            width: 1
            height: bar.labelGap
            visible: bar.labelShown
        }
        ShadowText {
            objectName: "label"
            width: parent.width
            visible: bar.labelShown
            text: indicator.label
            horizontalAlignment: Text.AlignHCenter
            textStyle: indicator.labelStyle
        }
    }
}
