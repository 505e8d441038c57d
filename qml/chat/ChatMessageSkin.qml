// The chat bubble's skin (ChatMessageSkin): a background rectangle in backgroundColor at
// backgroundAlpha under a vertically laid-out content area. States: "disabled" (the state it
// starts in), "normal", "error" and "warning"; "error" and "warning" each lay one more
// rectangle over the background.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: skin

    default property alias content: contentArea.data
    property color backgroundColor: C.CommonUIStyles.DefaultChatMessageBackground
    property real backgroundAlpha: C.CommonUIStyles.ChatMessageAlpha
    property real padding: C.CommonUIStyles.BaseContainerPadding / 2
    property string skinState: "disabled"
    readonly property alias contentWidth: contentArea.width

    implicitWidth: contentArea.implicitWidth + 2 * padding
    implicitHeight: contentArea.implicitHeight + 2 * padding
    state: skinState

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius / 2
        color: skin.backgroundColor
        opacity: skin.backgroundAlpha
    }
    Rectangle {
        id: errorLayer
        objectName: "errorLayer"
        anchors.fill: parent
        radius: background.radius
        color: "transparent"
        border.color: C.CommonUIStyles.ErrorTextColor
        border.width: 2
        visible: false
    }
    Rectangle {
        id: warningLayer
        objectName: "warningLayer"
        anchors.fill: parent
        radius: background.radius
        color: "transparent"
        border.color: C.CommonUIStyles.WarningTextColor
        border.width: 2
        visible: false
    }
    Column {
        id: contentArea
        objectName: "contentArea"
        x: skin.padding
        y: skin.padding
        width: skin.width - 2 * skin.padding
        spacing: skin.padding / 2
    }

    states: [
        State { name: "disabled" },
        State { name: "normal" },
        State { name: "error"; PropertyChanges { target: errorLayer; visible: true } },
        State { name: "warning"; PropertyChanges { target: warningLayer; visible: true } }
    ]
}
