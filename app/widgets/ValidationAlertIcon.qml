import QtQuick
import Qt5Compat.GraphicalEffects
import Velmoria

// The red error or orange warning glyph beside a MOD with validation findings. It answers the
// pointer only: resting on it shows the card of the findings, leaving removes it.
Item {
    id: alertIcon

    property validationAlertSummary summary
    // False once the icon's screen has left: the card goes with it.
    property bool active: true
    readonly property alias tooltipShown: logic.tooltipShown

    implicitWidth: 36
    implicitHeight: 36

    ValidationAlertIconState {
        id: logic

        icon: alertIcon
        card: cardComponent
        summary: alertIcon.summary
        active: alertIcon.active
    }

    Component {
        id: cardComponent

        ValidationAlertCard {}
    }

    Text {
        id: glyph

        objectName: "alertGlyph"
        anchors.centerIn: parent
        text: alertIcon.summary.hasErrors ? "error" : "warning"
        color: alertIcon.summary.hasErrors ? UiColors.alertError : UiColors.alertWarning
        font.family: "Material Icons"
        font.pixelSize: TextSizes.badgeIcon
    }

    DropShadow {
        anchors.fill: glyph
        source: glyph
        radius: 4
        color: UiColors.alertShadow
    }

    MouseArea {
        objectName: "alertHoverArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: logic.showTooltip()
        onExited: logic.hideTooltip()
    }
}
