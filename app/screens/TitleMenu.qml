import QtQuick
import Velmoria

// The title's menu column: the title text when no logo image is configured, the version, the four
// menu buttons and the maker's notice.
Column {
    id: menu

    required property HomeScreenState home

    ShadowText {
        objectName: "titleText"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: menu.home.titleTextShown
        text: menu.home.titleText
        textStyle: UiColors.headingTextStyle(48)
    }
    Item {
        width: 1
        height: 20
        visible: menu.home.titleTextShown
    }

    ShadowText {
        objectName: "versionText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: menu.home.versionText
        textStyle: menu.home.versionStyle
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
                required property var modelData

                objectName: "menuButton" + index
                width: 400
                buttonStyle: menu.home.menuButtonStyle
                icon: modelData.icon
                iconSize: 32
                text: modelData.label
                fontSize: 24
                enabled: modelData.enabled
                onClicked: menu.home.activateMenuButton(index)
            }
        }
    }
    Item {
        width: 1
        height: 70
    }

    ShadowText {
        objectName: "makerNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        text: menu.home.makerNotice
        textStyle: UiColors.lightTextStyle(20)
    }
}
