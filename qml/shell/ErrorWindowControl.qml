// The error box, drawn like the common window: a background, the error rectangle above it and
// one row of the error icon and the message. Its state is "error" once complete.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Shell.Components as T

T.ErrorWindowControl {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))

    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + 2 * padding

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseDarkColor
        opacity: control.BackgroundAlpha
    }

    Rectangle {
        id: messageBox
        objectName: "messageBox"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius
        visible: false
        border.width: 1
    }

    Row {
        id: row
        objectName: "contentGroup"
        x: control.padding
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 2 * control.padding
        spacing: control.padding

        Image {
            id: errorIcon
            objectName: "errorIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(control.textSize * 1.6)
            height: width
            source: control.iconError
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }

        Text {
            id: lblText
            objectName: "lblText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - errorIcon.width - row.spacing
            text: control.ErrorText ?? ""
            wrapMode: Text.WordWrap
            font.pixelSize: control.textSize
            color: C.CommonUIStyles.ErrorTextColor
        }
    }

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
                color: C.CommonUIStyles.ErrorBackgroundColor
                border.color: C.CommonUIStyles.ErrorTextColor
            }
        },
        State {
            name: "warning"
            when: control.skinState === "warning"
            PropertyChanges {
                target: messageBox
                visible: true
                color: C.CommonUIStyles.WarningBackgroundColor
                border.color: C.CommonUIStyles.WarningTextColor
            }
        }
    ]
}
