import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// Text in one of UiColors' text styles: its size, weight and colour, over its soft shadow.
Text {
    id: label

    property textStyle textStyle: UiColors.bodyTextStyle(TextSizes.body)

    color: textStyle.color
    font.family: Theme.fontFamily
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight

    // The shadow is a blurred copy laid out like the text, behind it. Being a separate item, the
    // text itself stays readable where blurring is not available (the software renderer).
    Text {
        objectName: "shadow"
        z: -1
        x: label.textStyle.shadowOffset.x
        y: label.textStyle.shadowOffset.y
        width: label.width
        height: label.height
        visible: label.textStyle.shadowColor.a > 0 && label.text !== ""

        text: label.text
        textFormat: label.textFormat
        color: label.textStyle.shadowColor
        font: label.font
        wrapMode: label.wrapMode
        elide: label.elide
        maximumLineCount: label.maximumLineCount
        horizontalAlignment: label.horizontalAlignment
        verticalAlignment: label.verticalAlignment
        lineHeight: label.lineHeight
        lineHeightMode: label.lineHeightMode

        layer.enabled: true
        layer.effect: GaussianBlur {
            radius: label.textStyle.shadowRadius
            samples: Math.ceil(radius) * 2 + 1
            transparentBorder: true
        }
    }
}
