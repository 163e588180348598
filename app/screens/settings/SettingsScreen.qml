import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The settings: the screen's background and, on the design canvas, the header with the back
// arrow and a dark panel with a scrolling list of the six sections, each a heading over its
// control. The controls show what the settings holder holds and report every change.
Rectangle {
    id: screen

    property SettingsScreenState state

    color: UiColors.screenBackground

    BackgroundView {
        objectName: "settingsBackground"
        anchors.fill: parent
        background: screen.state.background
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"

        Row {
            id: header

            x: 24
            y: 24
            spacing: 24

            IconButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "arrow_back"
                plated: true
                iconSize: TextSizes.barIcon
                color: UiColors.saveLoadForeground
                onClicked: screen.state.pressBack()
            }
            ShadowText {
                objectName: "settingsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.state.title
                textStyle: UiColors.headingTextStyle(TextSizes.title)
            }
        }

        Rectangle {
            id: panel

            x: 24
            y: header.y + header.height + 24
            width: parent.width - 48
            height: parent.height - y - 24
            color: UiColors.backgroundDark
            border.color: UiColors.settingsPanelBorder
            radius: UiConstants.borderRadius

            Flickable {
                anchors.fill: parent
                anchors.margins: 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentHeight: sections.height

                Column {
                    id: sections

                    width: parent.width

                    Heading { text: screen.state.languageHeading }
                    StyledDropdown {
                        objectName: "languageDropdown"
                        x: 30
                        width: 400
                        value: screen.state.language
                        items: screen.state.languages
                        onChanged: value => screen.state.chooseLanguage(value)
                    }
                    Item { width: 1; height: 45 }

                    Heading { text: screen.state.textSpeedHeading }
                    SettingsSlider {
                        objectName: "textSpeedSlider"
                        width: sections.width
                        settingValue: screen.state.textSpeed
                        screenState: screen.state
                        onValueMoved: value => screen.state.setTextSpeed(value)
                    }
                    Item { width: 1; height: 30 }

                    Heading { text: screen.state.bgmHeading }
                    SettingsSlider {
                        objectName: "bgmSlider"
                        width: sections.width
                        settingValue: screen.state.bgmVolume
                        screenState: screen.state
                        onValueMoved: value => screen.state.setBgmVolume(value)
                    }
                    Item { width: 1; height: 30 }

                    Heading { text: screen.state.seHeading }
                    SettingsSlider {
                        objectName: "seSlider"
                        width: sections.width
                        settingValue: screen.state.seVolume
                        screenState: screen.state
                        onValueMoved: value => screen.state.setSeVolume(value)
                    }
                    Item { width: 1; height: 30 }

                    Heading { text: screen.state.voiceHeading }
                    SettingsSlider {
                        objectName: "voiceSlider"
                        width: sections.width
                        settingValue: screen.state.voiceVolume
                        screenState: screen.state
                        onValueMoved: value => screen.state.setVoiceVolume(value)
                    }
                    Item { width: 1; height: 30 }

                    Heading { text: screen.state.hintHeading }
                    Switch {
                        id: hintSwitch

                        objectName: "hintSwitch"
                        x: 30
                        checked: screen.state.showEventLocationHint
                        onToggled: screen.state.setShowEventLocationHint(checked)
                        // Blue when on, grey when off.
                        indicator: Rectangle {
                            objectName: "switchTrack"
                            x: hintSwitch.leftPadding
                            y: (hintSwitch.height - height) / 2
                            implicitWidth: 72
                            implicitHeight: 32
                            radius: height / 2
                            color: hintSwitch.checked ? UiColors.switchOnTrack
                                                      : UiColors.switchOffTrack

                            Rectangle {
                                objectName: "switchKnob"
                                x: hintSwitch.checked ? parent.width - width + 4 : -4
                                anchors.verticalCenter: parent.verticalCenter
                                width: 40
                                height: 40
                                radius: width / 2
                                color: hintSwitch.checked ? UiColors.switchOnKnob
                                                          : UiColors.switchOffKnob
                            }
                        }
                    }
                }
            }
        }
    }

    component Heading: Column {
        property alias text: heading.text

        width: parent ? parent.width : 0
        bottomPadding: 15

        ShadowText {
            id: heading

            textStyle: UiColors.headingTextStyle(TextSizes.lead)
        }
    }
}
