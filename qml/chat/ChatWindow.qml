// The chat column window: the title, the tab selector, the public list (with the placeholder
// noPublicMessagesGroup until its first line) or the private conversations, and the input bar
// sendChatMessageContainer with the public-chat switch, the text input and the send button.
import QtQuick
import Vantrelzym.Chat as T
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n

T.ChatWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real fontSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    readonly property real barHeight: Math.max(36, C.CommonUIStyles.MediumFontSize * 2.2)

    Rectangle {
        id: sheet
        objectName: "sheet"
        anchors.fill: parent
        anchors.margins: control.padding / 2
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseLightColor
        clip: true

        Text {
            id: title
            x: control.padding
            y: control.padding
            text: Texts.global["message.chat.title"] ?? ""
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
            font.bold: true
            color: C.CommonUIStyles.BaseDarkColor
        }

        ChatSelectorComponent {
            id: chatSelector
            objectName: "chatSelector"
            x: control.padding
            y: title.y + title.height + control.padding / 2
            width: sheet.width - 2 * control.padding
        }

        Item {
            id: listArea
            objectName: "listArea"
            x: control.padding
            y: chatSelector.y + chatSelector.height + control.padding / 2
            width: sheet.width - 2 * control.padding
            height: sheet.height - y - control.padding - limitNote.height -
                    (control.inputBarShown ? control.barHeight + control.padding : 0)

            Rectangle {
                anchors.fill: parent
                radius: C.CommonUIStyles.BaseContainerRadius / 2
                color: C.CommonUIStyles.BaseLineSeparatorColor
            }

            ChatMessagesList {
                id: chatMessagesList
                objectName: "chatMessagesList"
                anchors.fill: parent
                visible: !control.ShowingPrivateChatRooms
                model: control.PublicChatMessages
            }
            Column {
                id: noPublicMessagesGroup
                objectName: "noPublicMessagesGroup"
                visible: !control.ShowingPrivateChatRooms && control.noPublicMessagesShown
                anchors.centerIn: parent
                width: parent.width
                spacing: control.padding
                Text {
                    width: parent.width
                    text: Texts.global["message.chat.noPublicMessages"] ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: C.CommonUIStyles.DisabledColor
                    font.pixelSize: control.fontSize
                }
            }
            PrivateChatRoomsComponent {
                id: privateChatsRooms
                objectName: "privateChatsRooms"
                anchors.fill: parent
                visible: control.ShowingPrivateChatRooms
            }
        }

        Text {
            id: limitNote
            objectName: "limitNote"
            x: control.padding
            anchors.bottom: sendChatMessageContainer.top
            width: sheet.width - 2 * control.padding
            height: visible ? implicitHeight : 0
            visible: control.inputBarShown && (control.inputAtLimit || !control.inputEnabled)
            text: control.inputAtLimit ? (Texts.global["message.chat.limitReached"] ?? "")
                                       : (Texts.global["message.chat.disabled"] ?? "")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: C.CommonUIStyles.WarningTextColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallerFontSize))
        }

        Item {
            id: sendChatMessageContainer
            objectName: "sendChatMessageContainer"
            x: control.padding
            width: sheet.width - 2 * control.padding
            height: control.barHeight
            y: sheet.height - control.padding - height + (control.inputBarShown ? 0 : height + control.padding)
            opacity: control.inputBarShown ? 1 : 0
            visible: opacity > 0
            // showChatInput and hideChatInput; a clean-up puts the bar back at once.
            property bool animated: true
            Behavior on opacity {
                enabled: sendChatMessageContainer.animated
                NumberAnimation { duration: C.CommonUIStyles.FastAnimationDuration }
            }
            Behavior on y {
                enabled: sendChatMessageContainer.animated
                NumberAnimation { duration: C.CommonUIStyles.FastAnimationDuration }
            }
            Connections {
                target: control
                function onInputBarPutBack() {
                    sendChatMessageContainer.animated = false
                    Qt.callLater(function() { sendChatMessageContainer.animated = true })
                }
            }

            Rectangle {
                id: toggleEnablePublicChat
                objectName: "toggleEnablePublicChat"
                visible: control.publicChatSwitchAvailable
                width: visible ? parent.height : 0
                height: parent.height
                radius: height / 2
                color: control.publicChatEnabled ? C.CommonUIStyles.AudioFeedbackColor
                                                 : C.CommonUIStyles.DisabledColor
                Text {
                    id: publicChatEnabledIcon
                    objectName: "publicChatEnabledIcon"
                    anchors.centerIn: parent
                    text: control.publicChatEnabled ? "✓" : "×"
                    color: C.CommonUIStyles.BaseLightColor
                    font.bold: true
                    font.pixelSize: control.fontSize * 1.3
                }
                MouseArea { anchors.fill: parent; onClicked: control.tapPublicChatSwitch() }
            }

            ChatInputSkin {
                id: textInputContainer
                objectName: "textInputContainer"
                x: toggleEnablePublicChat.width + (toggleEnablePublicChat.visible ? control.padding / 2 : 0)
                width: parent.width - x - sendButtonContainer.width - control.padding / 2
                height: parent.height
                skinState: !control.inputEnabled ? "disabled"
                           : control.inputAtLimit ? "warning" : "normal"

                Item {
                    width: parent.width
                    height: textInputContainer.height
                    TextInput {
                        id: txtInputWriteMessage
                        objectName: "txtInputWriteMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        clip: true
                        readOnly: !control.inputEnabled
                        maximumLength: control.maxMessageLength
                        color: C.CommonUIStyles.BaseDarkColor
                        font.pixelSize: control.fontSize
                        onTextChanged: if (control.inputText !== text) control.inputText = text
                        onAccepted: control.sendMessage()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: txtInputWriteMessage.text.length === 0
                        text: Texts.global["message.chat.inputPrompt"] ?? ""
                        color: C.CommonUIStyles.DisabledColor
                        font.pixelSize: control.fontSize
                    }
                    Connections {
                        target: control
                        function onInputTextChanged() {
                            if (txtInputWriteMessage.text !== control.inputText)
                                txtInputWriteMessage.text = control.inputText
                        }
                    }
                }
            }

            Rectangle {
                id: sendButtonContainer
                objectName: "sendButtonContainer"
                anchors.right: parent.right
                width: sendLabel.implicitWidth + 2 * control.padding
                height: parent.height
                radius: height / 2
                color: control.inputEnabled ? C.CommonUIStyles.SecondaryColor
                                            : C.CommonUIStyles.DisabledColor
                Text {
                    id: sendLabel
                    anchors.centerIn: parent
                    text: Texts.global["button.chat.send"] ?? ""
                    color: C.CommonUIStyles.BaseLightColor
                    font.bold: true
                    font.pixelSize: control.fontSize
                }
                MouseArea { anchors.fill: parent; onClicked: control.sendMessage() }
            }
        }
    }
}
