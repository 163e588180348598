import QtQuick
import Velmoria

// The title screen's logo, laid over the design canvas it fills: the image centred on the logo's
// point and scaled about its centre, or the "LOGO" box when the image cannot be shown.
Item {
    id: area

    property titleLogo logo

    visible: logo.shown

    Item {
        id: box

        objectName: "titleLogo"

        readonly property bool failed: image.status === Image.Error

        width: failed ? placeholder.width : image.width
        height: failed ? placeholder.height : image.height
        x: area.logo.center.x - width / 2
        y: area.logo.center.y - height / 2
        scale: area.logo.scale

        Image {
            id: image

            objectName: "titleLogoImage"
            visible: status === Image.Ready
            // The game's image cache already keeps the decoded image.
            cache: false
            fillMode: Image.PreserveAspectFit
            source: area.logo.shown ? ImageSource.url(area.logo.image) : ""
        }

        Rectangle {
            id: placeholder

            objectName: "titleLogoPlaceholder"
            visible: box.failed
            width: label.implicitWidth + 32
            height: label.implicitHeight + 32
            radius: UiConstants.borderRadius
            color: UiColors.titleLogoPlaceholderBackground

            Text {
                id: label

                anchors.centerIn: parent
                text: area.logo.placeholderText
                color: UiColors.titleLogoPlaceholderText
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.title
                font.weight: Font.Bold
            }
        }
    }
}
