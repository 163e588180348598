import QtQuick
import Velmoria

// The icon of a dropdown entry (a DropdownEntry, or null) before its text or after it, with a gap
// of 8 on the text's side; no room at all for an entry without one.
Item {
    id: holder

    property var entry: null
    property bool trailing: false
    property real size: 20
    readonly property string glyph: entry ? (trailing ? entry.trailingIcon : entry.icon) || "" : ""

    width: glyph !== "" ? glyphText.implicitWidth + 8 : 0
    height: glyphText.implicitHeight
    visible: glyph !== ""

    Text {
        id: glyphText

        objectName: "dropdownIconGlyph"
        x: holder.trailing ? 8 : 0
        text: holder.glyph
        color: holder.entry ? (holder.trailing ? holder.entry.trailingIconColor
                                               : holder.entry.iconColor)
                           : UiColors.dropdownText
        font.family: "Material Icons"
        font.pixelSize: holder.size
    }
}
