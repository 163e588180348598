import QtQuick
import Velmoria

// The load screen: the shared slot layout, covered whole by the asset-loading view while a game
// loads. The state goes as soon as the hub has taken the screen's place; the view may outlive it
// for its exit transition.
Item {
    id: screen

    property LoadGameScreenState state
    readonly property bool loadingGame: screen.state !== null && screen.state.isLoadingGame

    SaveSlotScreenLayout {
        anchors.fill: parent
        visible: !screen.loadingGame
        enabled: visible
        Binding on background {
            when: screen.state !== null
            value: screen.state ? screen.state.background : undefined
        }
        title: screen.state ? screen.state.title : ""
        slotList: screen.state ? screen.state.slotList : null
        onBackPressed: screen.state.pressBack()
        onSlotTapped: slotNumber => screen.state.tapSlot(slotNumber)
        onAutoSaveTapped: screen.state.tapAutoSave()
        onScrollUpPressed: screen.state.scrollUp()
        onScrollDownPressed: screen.state.scrollDown()
    }

    Loader {
        objectName: "loadProgress"
        anchors.fill: parent
        active: screen.loadingGame
        sourceComponent: AssetLoadingScreen {
            progress: screen.state ? screen.state.loading.progress : undefined
            message: screen.state ? screen.state.loading.message : ""
            localeName: screen.state ? screen.state.localeName : ""
        }
    }
}
