import QtQuick
import QtQuick.Controls.Basic
import Velmoria

// The new-game form: the screen's background, a header with the back arrow, and a scrolling
// column of the names card, the gender card, the season card and the button to MOD selection.
Rectangle {
    id: screen

    property NewGameScreenState state

    color: UiColors.screenBackground

    BackgroundView {
        objectName: "newGameBackground"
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

        Flickable {
            id: scroller

            anchors.top: header.bottom
            anchors.topMargin: 30
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1200
            contentHeight: form.implicitHeight + 60
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: form

                width: parent.width
                spacing: 30

                FormCard {
                    Column {
                        width: parent.width
                        spacing: 20

                        Row {
                            width: parent.width
                            spacing: 40

                            LabelledTextField {
                                width: (parent.width - parent.spacing) / 2
                                labelWidth: 120
                                fieldName: "lastNameField"
                                maximumLength: screen.state.nameLengthLimit
                                label: screen.state.familyNameLabel
                                value: screen.state.familyName
                                placeholder: screen.state.familyNameHint
                                message: screen.state.familyNameMessage
                                onEdited: text => screen.state.familyName = text
                            }
                            LabelledTextField {
                                width: (parent.width - parent.spacing) / 2
                                labelWidth: 120
                                fieldName: "firstNameField"
                                maximumLength: screen.state.nameLengthLimit
                                label: screen.state.givenNameLabel
                                value: screen.state.givenName
                                placeholder: screen.state.givenNameHint
                                message: screen.state.givenNameMessage
                                onEdited: text => screen.state.givenName = text
                            }
                        }
                        LabelledTextField {
                            width: parent.width
                            labelWidth: 200
                            fieldName: "nicknameField"
                            maximumLength: screen.state.nameLengthLimit
                            label: screen.state.nicknameLabel
                            value: screen.state.nickname
                            placeholder: screen.state.nicknameHint
                            message: screen.state.nicknameMessage
                            onEdited: text => screen.state.nickname = text
                        }
                    }
                }

                FormCard {
                    Column {
                        width: parent.width
                        spacing: 12

                        CardTitle {
                            text: screen.state.genderLabel
                        }
                        Row {
                            spacing: 40

                            ChoiceRadio {
                                objectName: "genderMale"
                                text: screen.state.maleLabel
                                checked: !screen.state.female
                                onChosen: screen.state.chooseGender(false)
                            }
                            ChoiceRadio {
                                objectName: "genderFemale"
                                text: screen.state.femaleLabel
                                checked: screen.state.female
                                onChosen: screen.state.chooseGender(true)
                            }
                        }
                    }
                }

                FormCard {
                    Column {
                        width: parent.width
                        spacing: 12

                        CardTitle {
                            text: screen.state.seasonLabel
                        }
                        Row {
                            spacing: 40

                            Repeater {
                                model: screen.state.seasons

                                ChoiceRadio {
                                    required property seasonEntry modelData

                                    objectName: "season_" + modelData.id
                                    text: modelData.label
                                    checked: screen.state.selectedSeason === modelData.id
                                    onChosen: screen.state.chooseSeason(modelData.id)
                                }
                            }
                        }
                    }
                }

                PrimaryButton {
                    objectName: "newGameStartButton"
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

    component FormCard: Rectangle {
        default property alias content: inner.data

        width: parent ? parent.width : 0
        height: inner.childrenRect.height + 60
        radius: UiConstants.borderRadius
        color: UiColors.formCard

        Item {
            id: inner

            x: 30
            y: 30
            width: parent.width - 60
        }
    }

    component CardTitle: Text {
        color: UiColors.brightText
        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.heading
        font.weight: Font.Bold
    }

    component ChoiceRadio: RadioButton {
        id: radio

        signal chosen

        font.family: Theme.fontFamily
        font.pixelSize: TextSizes.field
        // The state decides what is checked; a click on another choice only asks.
        checkable: false
        onClicked: {
            if (!radio.checked)
                radio.chosen();
        }
        // A white ring, filled with a blue dot when chosen: the chosen one stands out.
        indicator: Rectangle {
            objectName: "radioRing"
            x: radio.leftPadding
            y: radio.topPadding + (radio.availableHeight - height) / 2
            implicitWidth: 32
            implicitHeight: 32
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: radio.checked ? UiColors.radioChecked : UiColors.radioRing

            Rectangle {
                objectName: "radioDot"
                anchors.centerIn: parent
                width: 16
                height: 16
                radius: width / 2
                visible: radio.checked
                color: UiColors.radioChecked
            }
        }
        contentItem: Text {
            leftPadding: radio.indicator.width + radio.spacing
            verticalAlignment: Text.AlignVCenter
            text: radio.text
            color: UiColors.brightText
            font: radio.font
        }
    }
}
