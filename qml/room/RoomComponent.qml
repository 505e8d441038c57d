// The room view: the sliding container of the three column windows, the edge strips, the
// recording border, the menu's darkening view, the main menu and the overlays and panels of
// the features. The room view gives its parts their stacking order itself; the room UI
// controller sets the column widths and slides the container.
import QtQuick
import Vantrelzym.Chat as Chat
import Vantrelzym.Commons as C
import Vantrelzym.People as People
import Vantrelzym.People.Skins as PeopleSkins
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T
import Vantrelzym.Streaming.Skins as StreamingSkins
import Vantrelzym.Whiteboard as Whiteboard

T.RoomComponent {
    id: room

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real columnHeight: height - mainMenuWindow.rowHeight

    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        z: -1
        gradient: Gradient {
            GradientStop { position: 0; color: C.CommonUIStyles.BackgroundGradientUp }
            GradientStop { position: 1; color: C.CommonUIStyles.BackgroundGradientDown }
        }
    }

    Item {
        id: windowsContainer
        objectName: "windowsContainer"
        x: -leftColumn.width
        width: row1.width
        height: room.columnHeight

        Row {
            id: row1
            objectName: "row1"
            height: parent.height

            Item {
                id: leftColumn
                objectName: "leftColumn"
                width: room.width
                height: parent.height

                Chat.ChatWindow {
                    id: chatWindow
                    objectName: "chatWindow"
                    anchors.fill: parent

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: room.padding / 2
                        radius: C.CommonUIStyles.BaseContainerRadius
                        color: C.CommonUIStyles.BaseLightColor

                        Text {
                            x: room.padding
                            y: room.padding
                            text: Texts.global["message.chat.title"] ?? ""
                            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
                            font.bold: true
                            color: C.CommonUIStyles.BaseDarkColor
                        }
                        Rectangle {
                            visible: chatWindow.inputBarShown
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: room.padding
                            height: Math.max(36, C.CommonUIStyles.MediumFontSize * 2.2)
                            radius: height / 2
                            color: C.CommonUIStyles.BaseLineSeparatorColor
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                x: room.padding
                                text: Texts.global["message.chat.inputPrompt"] ?? ""
                                color: C.CommonUIStyles.DisabledColor
                                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
                            }
                        }
                    }
                }
            }

            Item {
                id: centerColumn
                objectName: "centerColumn"
                width: room.width
                height: parent.height

                StreamingSkins.StreammingWindow {
                    id: videoWindow
                    objectName: "videoWindow"
                    anchors.fill: parent
                }
            }

            Item {
                id: rightColumn
                objectName: "rightColumn"
                width: room.width
                height: parent.height

                Whiteboard.WhiteboardWindow {
                    id: whiteboardWindow
                    objectName: "whiteboardWindow"
                    anchors.fill: parent

                    Rectangle {
                        id: boardSheet
                        anchors.fill: parent
                        anchors.margins: room.padding / 2
                        radius: C.CommonUIStyles.BaseContainerRadius
                        color: C.CommonUIStyles.BaseLightColor

                        Text {
                            id: boardMessage
                            anchors.centerIn: parent
                            width: parent.width - 4 * room.padding
                            text: Texts.global["message.emptyWhiteboard"] ?? ""
                            color: C.CommonUIStyles.DisabledColor
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
                        }
                        Connections {
                            target: whiteboardWindow
                            function onBoardMessagesChanged() {
                                boardMessage.text = whiteboardWindow.boardMessage("_whiteboard")
                            }
                        }
                    }

                    Whiteboard.DocumentPagerComponent {
                        objectName: "whiteboardPager"
                        visible: false
                    }
                    Whiteboard.StrokesEditorTopbar {
                        objectName: "strokesEditorTopbar"
                        visible: false
                    }
                }
            }
        }
    }

    T.EdgeStrip {
        id: swapHandlerLeftView
        objectName: "swapHandlerLeftView"
    }

    T.EdgeStrip {
        id: swapHandlerRightView
        objectName: "swapHandlerRightView"
    }

    RecordingComponent {
        id: recordingComponent
        objectName: "recordingComponent"
    }

    Rectangle {
        id: mainMenuBlackOut
        objectName: "mainMenuBlackOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: 0
        visible: false
    }

    MainMenuWindow {
        id: mainMenuWindow
        objectName: "mainMenuWindow"
        y: room.height - rowHeight
    }

    Whiteboard.WhiteboardOptionsComponent {
        objectName: "whiteboardOptions"
        visible: isOpen
    }

    Whiteboard.DocumentListWindow {
        objectName: "documentsListWindow"
        anchors.fill: parent
        visible: false
    }

    Whiteboard.WhiteboardSelectionWindow {
        objectName: "whiteboardSelectionComponent"
        anchors.fill: parent
        visible: false
    }

    PeopleSkins.ParticipantsListWindow {
        objectName: "participantsListWindow"
        anchors.fill: parent
        visible: false
    }

    PeopleSkins.PermissionsOptionsComponent {
        objectName: "permissionSettings"
        visible: false
    }

    PeopleSkins.PollVotingWindow {
        objectName: "pollVotingWindow"
        anchors.fill: parent
        visible: false
    }
}
