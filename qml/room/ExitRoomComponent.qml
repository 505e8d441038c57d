// The exit confirmation's content: the message and the close-room row, centred vertically.
// The opener gives the content its size.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T

T.ExitRoomComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: control.padding * 2
        width: parent.width - 4 * control.padding
        spacing: control.padding * 2

        Text {
            objectName: "lblMessage"
            width: parent.width
            text: Texts.global["exitRoom.message"] ?? ""
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: control.textSize
        }
        Row {
            id: closeRoomContainer
            objectName: "closeRoomContainer"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: control.closeRoomShown
            spacing: control.padding
            Image {
                id: closeRoomCheckbox
                objectName: "closeRoomCheckbox"
                width: Math.max(24, control.textSize * 1.6)
                height: width
                sourceSize: Qt.size(128, 128)
                source: control.CloseRoom ? control.checkSourceOn : control.checkSourceOff
            }
            Text {
                id: closeRoomText
                anchors.verticalCenter: closeRoomCheckbox.verticalCenter
                width: Math.min(implicitWidth, control.width - 4 * control.padding
                                               - closeRoomCheckbox.width - parent.spacing)
                wrapMode: Text.WordWrap
                text: Texts.global["exitRoom.closeRoom"] ?? ""
                color: C.CommonUIStyles.BaseDarkColor
                font.pixelSize: control.textSize
            }
            TapHandler {
                onTapped: control.toggleCloseRoom()
            }
        }
    }
}
