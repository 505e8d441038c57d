// The window skin (BaseWindowSkin): a background whose opacity is BackgroundAlpha, the error or
// warning rectangle above it, and the content group above both. States: "disabled" (the state
// it starts in), "normal" (looks like "disabled"), "error", "warning".
import QtQuick
import Vantrelzym.Commons as T

T.BaseWindowControl {
    id: control

    // Children declared inside a window go into the content group.
    default property alias content: contentGroup.data

    readonly property real padding: T.CommonUIStyles.BaseContainerPadding

    implicitWidth: contentGroup.implicitWidth + 2 * padding
    implicitHeight: contentGroup.implicitHeight + 2 * padding

    data: [
        Rectangle {
            id: background
            objectName: "background"
            anchors.fill: parent
            radius: T.CommonUIStyles.BaseContainerRadius
            color: T.CommonUIStyles.BaseDarkColor
            opacity: control.BackgroundAlpha
        },
        Rectangle {
            id: messageBox
            objectName: "messageBox"
            anchors.fill: parent
            radius: T.CommonUIStyles.BaseContainerRadius
            visible: false
            border.width: 1
        },
        Column {
            id: contentGroup
            objectName: "contentGroup"
            anchors.fill: parent
            anchors.margins: control.padding
            spacing: T.CommonUIStyles.BaseElementSpacing
        }
    ]

    states: [
        State {
            name: "disabled"
            when: control.skinState === "disabled"
        },
        State {
            name: "normal"
            when: control.skinState === "normal"
        },
        State {
            name: "error"
            when: control.skinState === "error"
            PropertyChanges {
                target: messageBox
                visible: true
                color: T.CommonUIStyles.ErrorBackgroundColor
                border.color: T.CommonUIStyles.ErrorTextColor
            }
        },
        State {
            name: "warning"
            when: control.skinState === "warning"
            PropertyChanges {
                target: messageBox
                visible: true
                color: T.CommonUIStyles.WarningBackgroundColor
                border.color: T.CommonUIStyles.WarningTextColor
            }
        }
    ]
}
