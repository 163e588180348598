import QtQuick

// Tints what it holds, a character portrait, by scaling red, green and blue; alpha is kept, so
// transparent parts stay transparent. The state class computes the factors in C++ with
// applyTimeFilterForPortrait or applyColorFilterForPortrait and exposes them as a QVector3D:
//     PortraitTint {
//         anchors.fill: portraitArea
//         factors: state.portraitFactors
//         Image { anchors.fill: parent; source: ImageSource.url(state.portraitPath) }
//     }
// The tint covers the item's own area: size it to the portrait. Factors (1, 1, 1) draw the
// portrait as it is, without an offscreen layer.
Item {
    id: tint

    property vector3d factors: Qt.vector3d(1, 1, 1)
    readonly property bool active: factors.x !== 1 || factors.y !== 1 || factors.z !== 1

    layer.enabled: active
    layer.effect: ShaderEffect {
        objectName: "portraitTint"
        property vector3d factors: tint.factors
        fragmentShader: "shaders/color_matrix.frag.qsb"
    }
}
