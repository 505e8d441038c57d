// The private conversations: the tiles in chatRoomsHolder (inside the scroller
// chatRoomsScroller), the placeholder noPrivateChatRooms while there is none, and the entered
// conversation's lines in chatMessagesList.
import QtQuick
import Vantrelzym.Chat as T
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n

T.PrivateChatRoomsComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    Flickable {
        id: chatRoomsScroller
        objectName: "chatRoomsScroller"
        anchors.fill: parent
        visible: !control.ChatRoomSelected
        clip: true
        contentHeight: chatRoomsHolder.height
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: chatRoomsHolder
            objectName: "chatRoomsHolder"
            width: chatRoomsScroller.width
            Repeater {
                model: control.tiles
                delegate: ChatRoomComponent {
                    width: chatRoomsHolder.width
                    chatRoomId: model.ChatRoomId
                    userName: model.UserName
                    userNameColor: model.UserNameColor
                    lastMessage: model.LastMessage
                    unreadMessages: model.UnreadMessages
                }
            }
        }
    }
    Text {
        objectName: "noPrivateChatRooms"
        visible: !control.ChatRoomSelected && control.chatRoomsHolderCount === 0
        anchors.centerIn: parent
        width: parent.width - 2 * control.padding
        text: Texts.global["message.chat.noPrivateChats"] ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: C.CommonUIStyles.DisabledColor
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    }
    ChatMessagesList {
        id: chatMessagesList
        objectName: "chatMessagesList"
        anchors.fill: parent
        visible: control.ChatRoomSelected
        model: control.CurrentChatList
    }
}
