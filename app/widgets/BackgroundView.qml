import QtQuick
import Velmoria

// What stands behind a screen. The state class builds the value in C++
// (widgets/background_view_data.h) and exposes it:
//     Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY ...)
//     background_ = buildBackgroundWidgetSync(*context().backgrounds,
//                                             imagePath, timeOfDay, filters, uiBackgroundKey);
// and the screen's QML lays it under everything else:
//     BackgroundView { anchors.fill: parent; background: state.background }
// The image covers the area, centred and cut to it; an image that fails to load gives way to
// the next, and after the last the placeholder shows. The time-of-day tint covers whatever shows.
Item {
    id: view

    property backgroundViewData background

    // The image being shown or tried; past the last one the placeholder shows.
    property int imageIndex: 0
    readonly property bool placeholderShown: imageIndex >= background.images.length

    onBackgroundChanged: imageIndex = 0
    clip: true

    Item {
        objectName: "backgroundContent"
        anchors.fill: parent

        layer.enabled: view.background.tinted
        layer.effect: ShaderEffect {
            objectName: "backgroundTint"
            property real brightness: view.background.brightness
            property vector4d overlay: view.background.overlay
            fragmentShader: "shaders/background_tint.frag.qsb"
        }

        Image {
            objectName: "backgroundImage"
            anchors.fill: parent
            visible: !view.placeholderShown
            // Answered on a later turn of the event loop, never while the view is built.
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            // The game's image cache is the one store of decoded images, within its bounds; Qt's
            // own pixmap cache would keep a second copy of each.
            cache: false
            source: view.placeholderShown ? ""
                                          : ImageSource.url(view.background.images[view.imageIndex])
            onStatusChanged: {
                if (status === Image.Error)
                    view.imageIndex += 1
            }
        }

        Rectangle {
            objectName: "placeholderColor"
            anchors.fill: parent
            visible: view.placeholderShown && !view.background.gradient
            color: view.background.color
        }

        GradientFill {
            objectName: "placeholderGradient"
            anchors.fill: parent
            visible: view.placeholderShown && view.background.gradient
            colors: view.background.gradientColors
            start: view.background.gradientStart
            end: view.background.gradientEnd
        }
    }
}
