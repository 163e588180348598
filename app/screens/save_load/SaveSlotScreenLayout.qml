import QtQuick
import Velmoria

// What the save and load screens share: the background under a black veil and, on the design
// canvas, the back arrow with the title, the autosave card and the grid of ten slot cards (two
// columns, each cell four times wider than high) with its scroll arrows. The grid reports its
// geometry to the slot list, which decides the arrows and where a tap scrolls to.
Item {
    id: layout

    property backgroundViewData background
    property string title
    property SaveSlotList slotList: null
    // The autosave card while there is no slot list: blank, taking no taps.
    property saveSlotCardData blankCard

    signal backPressed
    signal slotTapped(int slotNumber)
    signal autoSaveTapped
    signal scrollUpPressed
    signal scrollDownPressed

    function report() {
        if (layout.slotList)
            layout.slotList.updateScrollState(grid.contentY,
                                           Math.max(0, grid.contentHeight - grid.height),
                                           grid.height)
    }

    BackgroundView {
        objectName: "saveLoadBackground"
        anchors.fill: parent
        background: layout.background
    }

    Rectangle {
        anchors.fill: parent
        color: UiColors.saveLoadVeil
    }

    ResponsiveScaffold {
        id: canvas

        anchors.fill: parent
        backgroundColor: "transparent"

        Column {
            id: column

            x: 40
            y: 20
            width: parent.width - 80
            height: parent.height - 40
            spacing: 20

            Row {
                id: header

                spacing: 16

                IconButton {
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "arrow_back"
                    plated: true
                    iconSize: TextSizes.barIcon
                    color: UiColors.saveLoadForeground
                    onClicked: layout.backPressed()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: layout.title
                    color: UiColors.saveLoadForeground
                    font.family: Theme.fontFamily
                    font.pixelSize: TextSizes.barTitle
                    font.bold: true
                }
            }

            SaveSlotCard {
                id: autoCard

                width: (column.width - 20) / 2
                height: width / 4
                card: layout.slotList ? layout.slotList.autoSaveCard : layout.blankCard
                onTapped: layout.autoSaveTapped()
            }

            Item {
                width: column.width
                height: column.height - header.height - autoCard.height - 2 * column.spacing

                Flickable {
                    id: grid

                    objectName: "slotGrid"
                    anchors.fill: parent
                    visible: layout.slotList && !layout.slotList.isLoading
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    contentWidth: width
                    contentHeight: cells.height

                    Grid {
                        id: cells

                        readonly property real cellWidth: (grid.width - columnSpacing) / 2

                        columns: 2
                        columnSpacing: 20
                        rowSpacing: 20

                        Repeater {
                            model: layout.slotList ? layout.slotList.cards : []

                            SaveSlotCard {
                                required property saveSlotCardData modelData

                                card: modelData
                                width: cells.cellWidth
                                height: cells.cellWidth / 4
                                onTapped: layout.slotTapped(modelData.slotNumber)
                            }
                        }
                    }

                    onContentYChanged: layout.report()
                    onContentHeightChanged: layout.report()
                    onHeightChanged: layout.report()

                    NumberAnimation {
                        id: scroller

                        target: grid
                        property: "contentY"
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }

                    Connections {
                        target: layout.slotList
                        function onScrollRequested(offset) {
                            scroller.stop()
                            scroller.to = offset
                            scroller.start()
                        }
                    }
                }

                AppCircularProgressIndicator {
                    objectName: "slotSpinner"
                    anchors.centerIn: parent
                    visible: !layout.slotList || layout.slotList.isLoading
                }
            }
        }

        ScrollArrow {
            objectName: "slotScrollUp"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 150 - height / 2
            visible: layout.slotList !== null && layout.slotList.canScrollUp
            glyph: "expand_less"
            onClicked: layout.scrollUpPressed()
        }

        ScrollArrow {
            objectName: "slotScrollDown"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 30 - height / 2
            visible: layout.slotList !== null && layout.slotList.canScrollDown
            glyph: "expand_more"
            onClicked: layout.scrollDownPressed()
        }
    }

    Component.onCompleted: report()
}
