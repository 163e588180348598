import QtQuick
import QtQuick.Controls
import Velmoria

// The credits on black, fading in as the state says. Short credits start at the top and leave the
// rest empty; taller ones scroll (wheel, drag or the bar) so that the button can always be
// reached. The credits column is drawn above its place when a logo is named.
Rectangle {
    id: screen

    property StaffRollScreenState state

    readonly property real sectionGap: 40
    readonly property real buttonGap: 80

    color: UiColors.screenBackground

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"
        opacity: screen.state.opacity

        Flickable {
            id: scroller

            objectName: "staffRollScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: block.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded
                                                                 : ScrollBar.AlwaysOff
            }

            Item {
                id: block

                objectName: "staffRollBlock"
                width: scroller.width
                height: content.height + 120

                Column {
                    id: content

                    x: 36
                    y: 60
                    width: block.width - 72

                    Item {
                        id: logo

                        objectName: "staffRollLogo"
                        visible: screen.state.logoShown && image.status === Image.Ready
                        width: content.width
                        height: visible ? image.height : 0
                        transform: Translate {
                            x: screen.state.logoOffset.x
                            y: screen.state.logoOffset.y
                        }

                        Image {
                            id: image

                            objectName: "staffRollLogoImage"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, content.width)
                            height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
                            scale: screen.state.logoScale
                            // The game's image cache already keeps the decoded image.
                            cache: false
                            fillMode: Image.PreserveAspectFit
                            source: screen.state.logoShown
                                    ? ImageSource.url(screen.state.logoImage) : ""
                        }
                    }

                    Column {
                        id: credits

                        objectName: "staffRollCredits"
                        width: content.width
                        transform: Translate { y: -screen.state.creditsShift }

                        Repeater {
                            model: screen.state.sections

                            Column {
                                required property int index
                                required property var modelData

                                objectName: "staffSection" + index
                                width: credits.width
                                bottomPadding: index === screen.state.sections.length - 1
                                               ? 2 * screen.sectionGap : screen.sectionGap
                                spacing: 8

                                ShadowText {
                                    objectName: "staffSectionTitle"
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    textStyle: screen.state.sectionTitleStyle
                                    text: parent.modelData.title
                                }

                                Repeater {
                                    model: parent.modelData.names

                                    ShadowText {
                                        required property string modelData

                                        width: credits.width
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.Wrap
                                        textStyle: screen.state.nameStyle
                                        text: modelData
                                    }
                                }
                            }
                        }

                        ShadowText {
                            objectName: "thankYouTitle"
                            width: credits.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            textStyle: screen.state.thankYouTitleStyle
                            text: screen.state.thankYouTitle
                        }

                        Item {
                            width: 1
                            height: 16
                        }

                        ShadowText {
                            objectName: "thankYouMessage"
                            width: credits.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            textStyle: screen.state.thankYouMessageStyle
                            text: screen.state.thankYouMessage
                        }

                        Item {
                            width: 1
                            height: screen.buttonGap
                        }

                        PrimaryButton {
                            objectName: "returnToTitleButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            buttonStyle: screen.state.returnButtonStyle
                            fontSize: 20
                            text: screen.state.returnLabel
                            onClicked: screen.state.returnToTitle()
                        }
                    }
                }
            }
        }
    }
}
