import QtQuick
import Velmoria

// The notice bar at the bottom of the window: the current notice of the notice service in white
// on its background, fading in and out.
Item {
    id: bar

    // The notice bar's service.
    property QtObject notices: null
    readonly property bool active: notices !== null && notices.isShown

    implicitHeight: Math.max(48, label.implicitHeight + 28)
    height: implicitHeight
    opacity: active ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Rectangle {
        anchors.fill: parent
        color: bar.notices ? bar.notices.background : "transparent"
    }

    Text {
        id: label

        objectName: "noticeText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.notices ? bar.notices.text : ""
        color: UiColors.noticeText
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.caption
        wrapMode: Text.Wrap
    }
}
