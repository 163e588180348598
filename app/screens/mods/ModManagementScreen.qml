import QtQuick
import Velmoria

// The MOD management screen: the settings screen's background and, on the design canvas, a
// header band with the back arrow and the title, the tab bar, and the selected tab's content.
// Both tabs stay built, so switching keeps what each shows.
Rectangle {
    id: screen

    property ModManagementScreenState state

    color: UiColors.screenBackground

    BackgroundView {
        objectName: "modManagementBackground"
        anchors.fill: parent
        background: screen.state.background
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"

        Column {
            id: bands

            width: parent.width

            Rectangle {
                width: parent.width
                height: header.implicitHeight + 40
                color: UiColors.textPlate

                Row {
                    id: header

                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16

                    IconButton {
                        objectName: "backButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "arrow_back"
                        plated: true
                        iconSize: TextSizes.barIcon
                        enabled: screen.state.backEnabled
                        onClicked: screen.state.pressBack()
                    }
                    ShadowText {
                        objectName: "modManagementTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.state.title
                        textStyle: UiColors.headingTextStyle(TextSizes.title)
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 64
                color: UiColors.textPlate

                Row {
                    anchors.fill: parent

                    Repeater {
                        model: [screen.state.installTabLabel, screen.state.validatorTabLabel]

                        Item {
                            id: tab

                            required property int index
                            required property string modelData
                            readonly property bool selected: screen.state.currentTab === index

                            objectName: "modTab" + index
                            width: parent.width / 2
                            height: parent.height

                            Text {
                                objectName: "tabLabel"
                                anchors.centerIn: parent
                                text: tab.modelData
                                color: tab.selected ? UiColors.modTabSelected
                                                    : UiColors.modTabUnselected
                                font.family: Theme.fontFamily
                                font.pixelSize: TextSizes.label
                            }
                            Rectangle {
                                objectName: "tabIndicator"
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 3
                                visible: tab.selected
                                color: UiColors.modTabIndicator
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: screen.state.selectTab(tab.index)
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: content

            anchors.top: bands.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 75
            anchors.rightMargin: 75
            anchors.topMargin: 30
            anchors.bottomMargin: 30

            ModInstallTab {
                objectName: "modInstallTab"
                anchors.fill: parent
                visible: screen.state.currentTab === 0
                state: screen.state
            }
            ModValidatorTab {
                objectName: "modValidatorTab"
                anchors.fill: parent
                visible: screen.state.currentTab === 1
                state: screen.state
            }
        }
    }
}
