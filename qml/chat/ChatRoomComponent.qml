// A conversation tile: the body chatRoom with the partner's name, the latest line and the
// unread count, and the close icon. The removal effect is played by the tile itself.
import QtQuick
import Vantrelzym.Chat as T
import Vantrelzym.Commons as C

T.ChatRoomComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real fontSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    height: Math.max(85, content.implicitHeight + 2 * padding)

    Rectangle {
        id: chatRoom
        objectName: "chatRoom"
        anchors.fill: parent
        anchors.bottomMargin: control.padding / 3
        radius: C.CommonUIStyles.BaseContainerRadius / 2
        color: C.CommonUIStyles.BaseLightColor
        border.color: C.CommonUIStyles.BaseLineSeparatorColor
        MouseArea { anchors.fill: parent; onClicked: control.tapBody() }
    }
    Column {
        id: content
        x: control.padding
        anchors.verticalCenter: parent.verticalCenter
        width: control.width - 3 * control.padding - closeIconContainer.width - unread.width
        spacing: control.padding / 3
        Text {
            objectName: "lblUserName"
            width: parent.width
            text: control.UserName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: control.UserNameColor
            font.bold: true
            font.pixelSize: control.fontSize
        }
        Text {
            objectName: "lblLastMessage"
            width: parent.width
            text: control.LastMessage
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
        }
    }
    Rectangle {
        id: unread
        visible: control.UnreadMessages > 0
        anchors.right: closeIconContainer.left
        anchors.rightMargin: control.padding / 2
        anchors.verticalCenter: parent.verticalCenter
        height: control.fontSize * 1.6
        width: Math.max(height, lblUnreadMessages.implicitWidth + control.padding / 2)
        radius: height / 2
        color: C.CommonUIStyles.ErrorTextColor
        Text {
            id: lblUnreadMessages
            objectName: "lblUnreadMessages"
            anchors.centerIn: parent
            text: control.UnreadMessages
            color: C.CommonUIStyles.BaseLightColor
            font.bold: true
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallerFontSize))
        }
    }
    Item {
        id: closeIconContainer
        objectName: "closeIconContainer"
        anchors.right: parent.right
        anchors.rightMargin: control.padding / 2
        anchors.verticalCenter: parent.verticalCenter
        width: control.fontSize * 2
        height: width
        Text {
            anchors.centerIn: parent
            text: "×"
            font.pixelSize: control.fontSize * 1.4
            color: C.CommonUIStyles.DisabledColor
        }
        MouseArea { anchors.fill: parent; onClicked: control.tapClose() }
    }
}
