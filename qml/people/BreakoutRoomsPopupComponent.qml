// The breakout message's content: the message in one label across the pop-up's width. The text
// may come from another participant, so it shows as plain text.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T

T.BreakoutRoomsPopupComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    height: messageContainer.height

    Row {
        id: messageContainer
        objectName: "messageContainer"
        width: parent.width
        height: messageWithCountDown.implicitHeight + 2 * control.padding
        topPadding: control.padding
        leftPadding: control.padding * 2

        Text {
            id: messageWithCountDown
            objectName: "messageWithCountDown"
            width: messageContainer.width - 4 * control.padding
            text: control.messageText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
    }
}
