import QtQuick
import Velmoria

// The layer above the screens. The dialog service's dialogs, dropdown lists and sheets open in it
// as entries, and the notice bar shows above them all. Escape dismisses the top entry.
OverlayHost {
    id: layer

    // The dialog service whose dialogs this layer shows.
    property QtObject dialogs: null
    // The notice bar's service.
    property QtObject notices: null
    // The screens, which dialog panels blur behind them.
    property Item backdrop: null

    Connections {
        target: layer.dialogs

        function onOpened(route) {
            layer.open(route.isChoice ? choiceView
                       : route.isSheet ? sheetView
                       : route.isAlert ? alertView : dialogView,
                       {"route": route, "backdrop": layer.backdrop});
        }
    }

    Component {
        id: dialogView

        CustomDialog {}
    }

    Component {
        id: sheetView

        BottomSheet {}
    }

    Component {
        id: alertView

        AlertDialog {}
    }

    Component {
        id: choiceView

        ChoiceDialog {}
    }

    NoticeBar {
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        notices: layer.notices
    }
}
