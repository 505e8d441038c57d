// One chat line (ChatMessageRenderer): the bubble chatMessageSkin, dressed by ChatMessageSkin,
// with the sender's name and the text, and the tail drawn behind the bubble's content in the
// bubble's colour: out of the right side for own lines, out of the left side for the others.
// Names and texts are plain text; long lines wrap anywhere.
import QtQuick
import QtQuick.Shapes
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n

Item {
    id: renderer

    // The eight fields of the line, copied from the list's row.
    property string userName: model.UserName ?? ""
    property string message: model.Message ?? ""
    property bool alignChatRight: model.AlignChatRight ?? false
    property bool isPublicChat: model.IsPublicChat ?? true
    property color userNameColor: model.UserNameColor ?? C.CommonUIStyles.ChatParticipantColor
    property bool arrived: model.Arrived ?? true
    property bool errorOnMessage: model.ErrorOnMessage ?? false
    property bool highlighted: model.Highlighted ?? false
    property bool drawTail: ListView.view ? ListView.view.drawTails : true

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real tailRoom: 18
    readonly property real maxBubbleWidth: Math.max(40, width * 0.8 - tailRoom)
    readonly property color bubbleColor: alignChatRight
                                         ? C.CommonUIStyles.CurrentUserChatMessageBackground
                                         : C.CommonUIStyles.DefaultChatMessageBackground

    width: ListView.view ? ListView.view.width : 300
    height: chatMessageSkin.height + padding / 2
    visible: false
    Component.onCompleted: visible = true

    ChatMessageSkin {
        id: chatMessageSkin
        objectName: "chatMessageSkin"
        x: renderer.alignChatRight ? renderer.width - width - renderer.tailRoom
                                   : renderer.tailRoom
        width: Math.min(renderer.maxBubbleWidth,
                        Math.max(lblUserName.implicitWidth, lblMessage.implicitWidth,
                                 lblState.visible ? lblState.implicitWidth : 0) + 2 * padding)
        height: implicitHeight
        backgroundColor: renderer.bubbleColor
        opacity: renderer.alignChatRight && !renderer.arrived && !renderer.errorOnMessage ? 0.6 : 1
        skinState: renderer.errorOnMessage ? "error" : renderer.highlighted ? "warning" : "normal"

        Shape {
            id: tail
            objectName: "tail"
            z: -1
            visible: renderer.drawTail
            readonly property real w: chatMessageSkin.width
            readonly property real h: chatMessageSkin.height
            parent: chatMessageSkin
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillColor: Qt.rgba(renderer.bubbleColor.r, renderer.bubbleColor.g,
                                   renderer.bubbleColor.b, C.CommonUIStyles.ChatMessageAlpha)
                startX: renderer.alignChatRight ? tail.w - 1 : 0
                startY: tail.h - 25
                PathLine {
                    x: renderer.alignChatRight ? tail.w + 13 : -14
                    y: tail.h - 14
                }
                PathQuad {
                    controlX: renderer.alignChatRight ? tail.w + 17 : -18
                    controlY: tail.h - 12
                    x: renderer.alignChatRight ? tail.w + 13 : -14
                    y: tail.h - 10
                }
                PathLine {
                    x: renderer.alignChatRight ? tail.w - 1 : 0
                    y: tail.h - 10
                }
                PathLine {
                    x: renderer.alignChatRight ? tail.w - 1 : 0
                    y: tail.h - 25
                }
            }
        }

        Text {
            id: lblUserName
            objectName: "lblUserName"
            width: Math.min(implicitWidth, chatMessageSkin.contentWidth)
            text: renderer.userName
            textFormat: Text.PlainText
            color: renderer.userNameColor
            font.bold: true
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
            elide: Text.ElideRight
        }
        Text {
            id: lblMessage
            objectName: "lblMessage"
            width: Math.min(implicitWidth, chatMessageSkin.contentWidth)
            text: renderer.message
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
        Text {
            id: lblState
            objectName: "lblState"
            visible: renderer.errorOnMessage
            text: Texts.global["message.chat.notDelivered"] ?? ""
            textFormat: Text.PlainText
            color: C.CommonUIStyles.ErrorTextColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallerFontSize))
        }
    }
}
