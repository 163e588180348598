import QtQuick
import Velmoria

// The title's menu column: the title text when no logo image is configured, the version, the four
// menu buttons and the maker's notice. The version and the notice stand on small dark plates, so
// that they read on any title picture.
Column {
    id: menu

    required property HomeScreenState home

    ShadowText {
        objectName: "titleText"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: menu.home.titleTextShown
        text: menu.home.titleText
        textStyle: UiColors.headingTextStyle(TextSizes.title)
    }
    Item {
        width: 1
        height: 20
        visible: menu.home.titleTextShown
    }

    Plate {
        objectName: "versionPlate"
        line: version

        ShadowText {
            id: version

            objectName: "versionText"
            anchors.centerIn: parent
            text: menu.home.versionText
            textStyle: menu.home.versionStyle
        }
    }
    Item {
        width: 1
        height: 60
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        Repeater {
            model: menu.home.menu

            PrimaryButton {
                required property int index
                required property titleMenuEntry modelData

                objectName: "menuButton" + index
                width: 400
                buttonStyle: menu.home.menuButtonStyle
                icon: modelData.icon
                iconSize: TextSizes.menuIcon
                text: modelData.label
                fontSize: TextSizes.label
                enabled: modelData.enabled
                onClicked: menu.home.activateMenuButton(index)
            }
        }
    }
    // 70 in the design; the plates above and below take the difference, so that the notice stays
    // inside the window.
    Item {
        width: 1
        height: 44
    }

    Plate {
        objectName: "makerNoticePlate"
        line: notice

        ShadowText {
            id: notice

            objectName: "makerNotice"
            anchors.centerIn: parent
            text: menu.home.makerNotice
            textStyle: UiColors.lightTextStyle(TextSizes.message)
        }
    }

    component Plate: Rectangle {
        required property Item line

        anchors.horizontalCenter: parent.horizontalCenter
        width: line.implicitWidth + 32
        height: line.implicitHeight + 8
        radius: height / 2
        color: UiColors.textPlate
    }
}
