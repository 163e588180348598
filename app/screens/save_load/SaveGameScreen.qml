import QtQuick
import Velmoria

// The save screen: the shared slot layout over the running game's season background; the name
// dialog shows the hub's save-name field.
SaveSlotScreenLayout {
    id: screen

    property SaveGameScreenState state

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

    Component {
        id: saveNameComponent

        SaveNameInput {
            field: screen.state ? screen.state.saveName : null
        }
    }

    Binding {
        target: screen.state
        property: "saveNameComponent"
        value: saveNameComponent
        when: screen.state !== null
    }
}
