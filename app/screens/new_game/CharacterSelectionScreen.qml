import QtQuick
import Velmoria

// MOD selection: a spinner while the list is gathered, the loading view while the game starts,
// otherwise the season's background with the header, the instruction and count, the framed list
// of MOD tiles (or the empty notice) and the start button.
Rectangle {
    id: screen

    property CharacterSelectionScreenState state

    color: UiColors.screenBackground

    Item {
        anchors.fill: parent
        visible: screen.state.isLoading

        AppCircularProgressIndicator {
            anchors.centerIn: parent
        }
    }

    AssetLoadingScreen {
        objectName: "startingView"
        anchors.fill: parent
        visible: screen.state.isStarting
        progress: screen.state.loading.progress
        message: screen.state.loading.message
        localeName: screen.state.localeName
    }

    Item {
        anchors.fill: parent
        visible: !screen.state.isLoading && !screen.state.isStarting

        BackgroundView {
            objectName: "modSelectionBackground"
            anchors.fill: parent
            background: screen.state.background
        }

        ResponsiveScaffold {
            anchors.fill: parent
            backgroundColor: "transparent"

            Row {
                id: header

                x: 40
                y: 30
                spacing: 20

                IconButton {
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "arrow_back"
                    plated: true
                    iconSize: TextSizes.largeButtonIcon
                    color: UiColors.brightText
                    onClicked: screen.state.pressBack()
                }
                ShadowText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.state.heading
                    textStyle: UiColors.headingTextStyle(TextSizes.title)
                }
            }

            Rectangle {
                id: intro

                objectName: "introPlate"
                anchors.top: header.bottom
                anchors.topMargin: 20
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1400
                height: introLines.implicitHeight + 24
                radius: UiConstants.borderRadius
                color: UiColors.textPlate

                Column {
                    id: introLines

                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    ShadowText {
                        objectName: "instruction"
                        text: screen.state.instruction
                        textStyle: UiColors.bodyTextStyle(TextSizes.lead)
                    }
                    ShadowText {
                        objectName: "selectedCount"
                        text: screen.state.countLine
                        textStyle: UiColors.bodyTextStyle(TextSizes.leadNote)
                    }
                }
            }

            Rectangle {
                id: panel

                anchors.top: intro.bottom
                anchors.topMargin: 20
                anchors.bottom: startButton.top
                anchors.bottomMargin: 30
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1400
                radius: UiConstants.borderRadius
                color: UiColors.modListPanel
                border.width: 2
                border.color: UiColors.dimmedText

                ListView {
                    id: list

                    objectName: "modList"
                    anchors.fill: parent
                    anchors.margins: 20
                    clip: true
                    spacing: 12
                    boundsBehavior: Flickable.StopAtBounds
                    model: screen.state.tiles

                    delegate: ModTile {
                        width: list.width
                        active: screen.state.isShown
                        onToggled: screen.state.toggleMod(modId)
                    }
                }

                Column {
                    objectName: "emptyNotice"
                    anchors.centerIn: parent
                    visible: list.count === 0
                    spacing: 12

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "inbox"
                        color: UiColors.dimmedText
                        font.family: "Material Icons"
                        font.pixelSize: TextSizes.emptyIcon
                    }
                    ShadowText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: screen.state.emptyTitle
                        textStyle: UiColors.bodyTextStyle(TextSizes.lead)
                    }
                    ShadowText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: screen.state.emptyHint
                        textStyle: UiColors.lightTextStyle(TextSizes.leadNote)
                    }
                }
            }

            PrimaryButton {
                id: startButton

                objectName: "characterSelectionStartButton"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 40
                anchors.horizontalCenter: parent.horizontalCenter
                width: 600
                height: 90
                text: screen.state.startLabel
                fontSize: TextSizes.itemTitle
                enabled: screen.state.startEnabled
                onClicked: screen.state.pressStart()
            }
        }
    }
}
