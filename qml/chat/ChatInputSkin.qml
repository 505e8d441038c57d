// The skin of the input field's container (ChatInputSkin): a light background under a
// vertically laid-out content area. States: "disabled" (the state it starts in), "normal",
// "error" and "warning"; "disabled" and "warning" each lay one more rectangle over the
// background.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: skin

    default property alias content: contentArea.data
    property string skinState: "disabled"

    state: skinState

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: height / 2
        color: C.CommonUIStyles.BaseLightColor
        border.color: C.CommonUIStyles.BaseLineSeparatorColor
        border.width: 1
    }
    Rectangle {
        id: disabledLayer
        objectName: "disabledLayer"
        anchors.fill: parent
        radius: background.radius
        color: C.CommonUIStyles.BaseLineSeparatorColor
        opacity: 0.6
        visible: false
    }
    Rectangle {
        id: warningLayer
        objectName: "warningLayer"
        anchors.fill: parent
        radius: background.radius
        color: "transparent"
        border.color: C.CommonUIStyles.SecondaryColor
        border.width: 2
        visible: false
    }
    Column {
        id: contentArea
        objectName: "contentArea"
        anchors.fill: parent
        anchors.leftMargin: height / 2
        anchors.rightMargin: height / 2
    }

    states: [
        State { name: "disabled"; PropertyChanges { target: disabledLayer; visible: true } },
        State { name: "normal" },
        State { name: "error" },
        State { name: "warning"; PropertyChanges { target: warningLayer; visible: true } }
    ]
}
