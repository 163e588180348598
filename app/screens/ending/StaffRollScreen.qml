import QtQuick
import QtQuick.Controls
import Velmoria

// The credits on black, fading in as the state says, with the button back to the title at the
// foot of the window, always in sight. Short credits start at the top and leave the rest empty;
// taller ones scroll above the button (wheel, drag or the bar). The credits start below the logo
// as it is drawn (scaled and moved), so that nothing lies over it.
Rectangle {
    id: screen

    property StaffRollScreenState state

    readonly property real sectionGap: 40
    readonly property real footerMargin: 60

    color: UiColors.screenBackground

    ResponsiveScaffold {
        objectName: "staffRollFrame"
        anchors.fill: parent
        backgroundColor: "transparent"
        opacity: screen.state.opacity

        Flickable {
            id: scroller

            objectName: "staffRollScroller"
            anchors.top: parent.top
            anchors.bottom: footer.top
            anchors.left: parent.left
            anchors.right: parent.right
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

                    // The logo's box holds the logo as drawn: scaled about its centre and moved
                    // by the offset, with a gap below it.
                    Item {
                        id: logo

                        readonly property real fitted: Math.min(image.implicitWidth,
                                                                content.width)
                        readonly property real drawnHeight: image.implicitWidth > 0
                            ? image.implicitHeight * fitted / image.implicitWidth
                              * screen.state.logoScale : 0

                        objectName: "staffRollLogo"
                        visible: screen.state.logoShown && image.status === Image.Ready
                        width: content.width
                        height: visible ? Math.max(0, drawnHeight + screen.state.logoOffset.y)
                                          + screen.sectionGap : 0

                        Image {
                            id: image

                            objectName: "staffRollLogoImage"
                            x: (parent.width - width) / 2 + screen.state.logoOffset.x
                            y: (logo.drawnHeight - height) / 2 + screen.state.logoOffset.y
                            width: logo.fitted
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

                        Repeater {
                            model: screen.state.sections

                            Column {
                                required property int index
                                required property staffRollSection modelData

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

                    }
                }
            }
        }

        Item {
            id: footer

            objectName: "staffRollFooter"
            anchors.bottom: parent.bottom
            width: parent.width
            height: returnButton.height + 2 * screen.footerMargin

            PrimaryButton {
                id: returnButton

                objectName: "returnToTitleButton"
                anchors.centerIn: parent
                buttonStyle: screen.state.returnButtonStyle
                fontSize: TextSizes.message
                fontWeight: Font.Bold
                text: screen.state.returnLabel
                onClicked: screen.state.returnToTitle()
            }
        }
    }
}
