import QtQuick
import Velmoria

// The title: the title screen's background filling the window and, on the design canvas, the
// logo and the menu column.
Item {
    id: view

    required property HomeScreenState home

    BackgroundView {
        objectName: "titleBackground"
        anchors.fill: parent
        background: view.home.background
    }

    ResponsiveScaffold {
        anchors.fill: parent
        backgroundColor: "transparent"

        TitleLogo {
            anchors.fill: parent
            logo: view.home.titleLogo
        }

        TitleMenu {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 260
            home: view.home
        }
    }
}
