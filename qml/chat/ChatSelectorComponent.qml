// The tab selector: the public and private tabs with their unread counters (shown above 0),
// on the private tab the add-conversation button, and inside a conversation the back button
// with the partner's name as title.
import QtQuick
import Vantrelzym.Chat as T
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n

T.ChatSelectorComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real rowHeight: Math.max(36, Math.round(C.CommonUIStyles.MediumFontSize * 2.4))
    readonly property real fontSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    implicitHeight: rowHeight * (control.PrivateChatTabSelected ? 2 : 1)
    height: implicitHeight

    component Tab: Rectangle {
        id: tab
        property string label
        property bool selected
        property int unread
        signal tapped()
        width: control.width / 2
        height: control.rowHeight
        color: selected ? C.CommonUIStyles.SecondaryColor : C.CommonUIStyles.BaseLineSeparatorColor
        Text {
            anchors.centerIn: parent
            text: tab.label
            textFormat: Text.PlainText
            color: tab.selected ? C.CommonUIStyles.BaseLightColor : C.CommonUIStyles.BaseDarkColor
            font.pixelSize: control.fontSize
            font.bold: tab.selected
        }
        Rectangle {
            objectName: tab.objectName + "UnreadMessagesCounter"
            visible: tab.unread > 0
            anchors.right: parent.right
            anchors.rightMargin: control.padding / 2
            anchors.verticalCenter: parent.verticalCenter
            height: control.fontSize * 1.5
            width: Math.max(height, counterText.implicitWidth + control.padding / 2)
            radius: height / 2
            color: C.CommonUIStyles.ErrorTextColor
            Text {
                id: counterText
                anchors.centerIn: parent
                text: tab.unread
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallerFontSize))
                font.bold: true
            }
        }
        MouseArea { anchors.fill: parent; onClicked: tab.tapped() }
    }

    Row {
        id: tabs
        Tab {
            objectName: "publicChatTab"
            label: Texts.global["message.chat.publicTab"] ?? ""
            selected: control.PublicChatTabSelected
            unread: control.UnreadPublicMessagesCount
            onTapped: control.tapPublicChatTab()
        }
        Tab {
            objectName: "privateChatTab"
            label: Texts.global["message.chat.privateTab"] ?? ""
            selected: control.PrivateChatTabSelected
            unread: control.UnreadPrivateMessagesCount
            onTapped: control.tapPrivateChatTab()
        }
    }

    Item {
        id: privateBar
        visible: control.PrivateChatTabSelected
        y: tabs.height
        width: control.width
        height: control.rowHeight

        Rectangle {
            id: chatGoBackToList
            objectName: "chatGoBackToList"
            visible: control.PrivateChatSelected
            x: control.padding / 2
            anchors.verticalCenter: parent.verticalCenter
            width: control.rowHeight * 0.8
            height: width
            radius: width / 2
            color: C.CommonUIStyles.BaseLineSeparatorColor
            Text {
                anchors.centerIn: parent
                text: "‹"
                font.pixelSize: control.fontSize * 1.4
                font.bold: true
                color: C.CommonUIStyles.BaseDarkColor
            }
            MouseArea { anchors.fill: parent; onClicked: control.tapGoBackToList() }
        }
        Text {
            id: privateChatTitle
            objectName: "privateChatTitle"
            visible: control.PrivateChatSelected
            anchors.left: chatGoBackToList.right
            anchors.leftMargin: control.padding / 2
            anchors.right: parent.right
            anchors.rightMargin: control.padding
            anchors.verticalCenter: parent.verticalCenter
            text: control.SelectedChatUserName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: control.fontSize
            font.bold: true
            color: C.CommonUIStyles.BaseDarkColor
        }
        Rectangle {
            id: chatAddNewPrivateRoom
            objectName: "chatAddNewPrivateRoom"
            visible: !control.PrivateChatSelected
            anchors.right: parent.right
            anchors.rightMargin: control.padding / 2
            anchors.verticalCenter: parent.verticalCenter
            width: control.rowHeight * 0.8
            height: width
            radius: width / 2
            color: C.CommonUIStyles.SecondaryColor
            Text {
                anchors.centerIn: parent
                text: "+"
                font.pixelSize: control.fontSize * 1.4
                font.bold: true
                color: C.CommonUIStyles.BaseLightColor
            }
            MouseArea { anchors.fill: parent; onClicked: control.tapAddNewPrivateRoom() }
        }
    }
}
