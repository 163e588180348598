import QtQuick
import Velmoria

// The load screen: the shared slot layout, covered whole by the asset-loading view while a game
// loads.
Item {
    id: screen

    property LoadGameScreenState state

    SaveSlotScreenLayout {
        anchors.fill: parent
        visible: !screen.state.isLoadingGame
        enabled: visible
        background: screen.state.background
        title: screen.state.title
        slotList: screen.state.slotList
        onBackPressed: screen.state.pressBack()
        onSlotTapped: slotNumber => screen.state.tapSlot(slotNumber)
        onAutoSaveTapped: screen.state.tapAutoSave()
        onScrollUpPressed: screen.state.scrollUp()
        onScrollDownPressed: screen.state.scrollDown()
    }

    Loader {
        objectName: "loadProgress"
        anchors.fill: parent
        active: screen.state.isLoadingGame
        sourceComponent: AssetLoadingScreen {
            progress: screen.state.loadingProgress
            message: screen.state.loadingMessage
            localeName: screen.state.localeName
        }
    }
}
