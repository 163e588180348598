import QtQuick
import Velmoria

// The maker's splash: the window's colour and the logo's opacity follow the state's progress; a
// tap anywhere, once the configuration has been read, hurries it to its end.
Rectangle {
    id: screen

    property ManufacturerScreenState state

    color: screen.state.loading ? UiColors.screenBackground : screen.state.backgroundColor

    ResponsiveScaffold {
        anchors.fill: parent
        visible: !screen.state.loading
        backgroundColor: "transparent"

        Item {
            id: logo

            objectName: "makerLogo"

            readonly property bool imageShown: image.status === Image.Ready

            anchors.centerIn: parent
            width: imageShown ? image.width : placeholder.implicitWidth
            height: imageShown ? image.height : placeholder.implicitHeight
            opacity: screen.state.logoOpacity
            scale: screen.state.logoScale

            Image {
                id: image

                objectName: "makerLogoImage"
                visible: logo.imageShown
                // The game's image cache already keeps the decoded image.
                cache: false
                fillMode: Image.PreserveAspectFit
                source: screen.state.logoImage !== "" ? ImageSource.url(screen.state.logoImage) : ""
            }

            Text {
                id: placeholder

                objectName: "makerLogoPlaceholder"
                visible: screen.state.logoImage === "" || image.status === Image.Error
                text: screen.state.placeholderText
                color: UiColors.makerPlaceholderText
                font.family: Theme.fontFamily
                font.pixelSize: TextSizes.title
                font.weight: Font.Bold
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !screen.state.loading
        onClicked: screen.state.tap()
    }
}
