import QtQuick
import Velmoria

// The cards, at most 1200 wide and centred, and the two arrows. The list reports its geometry to
// the state after every movement and layout; the state decides the arrows and where an arrow's
// tap scrolls to.
Item {
    id: area

    required property LocationSelectionScreenState state

    function report() {
        area.state.updateScrollState(list.contentY,
                                     Math.max(0, list.contentHeight - list.height),
                                     list.height)
    }

    // A few cards at most: a plain column, so the content's height is exact at once.
    Flickable {
        id: list

        // The list's 30 of inner spacing, and below the last card its own 20 besides.
        readonly property real topMargin: 30
        readonly property real bottomMargin: 50

        objectName: "locationCards"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 1200)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: cards.height + topMargin + bottomMargin

        Column {
            id: cards

            x: 30
            y: list.topMargin
            width: list.width - 60
            spacing: 20

            Repeater {
                model: area.state.locations

                LocationCard {
                    width: cards.width
                    hintLabel: area.state.hintLabel
                    onPicked: locationId => area.state.selectLocation(locationId)
                }
            }
        }

        onContentYChanged: area.report()
        onContentHeightChanged: area.report()
        onHeightChanged: area.report()

        NumberAnimation {
            id: scroller

            target: list
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutQuad
        }

        Connections {
            target: area.state
            function onScrollRequested(offset) {
                scroller.stop()
                scroller.to = offset
                scroller.start()
            }
        }
    }

    // The arrows stand beside the cards, right of the list, so that they cover no card's text.
    ScrollArrow {
        objectName: "scrollUpArrow"
        anchors.left: list.right
        anchors.leftMargin: 24
        // 150 below the canvas's top edge.
        y: 150 - area.y
        visible: area.state.canScrollUp
        glyph: "expand_less"
        onClicked: area.state.scrollUp()
    }

    ScrollArrow {
        objectName: "scrollDownArrow"
        anchors.left: list.right
        anchors.leftMargin: 24
        // 150 above the canvas's bottom edge.
        y: area.parent.height - 150 - height - area.y
        visible: area.state.canScrollDown
        glyph: "expand_more"
        onClicked: area.state.scrollDown()
    }

    Component.onCompleted: report()
}
