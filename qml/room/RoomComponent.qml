// The room view: the sliding container of the three column windows, the edge strips, the
// recording border, the menu's darkening view, the main menu and the overlays and panels of
// the features. The room view gives its parts their stacking order itself; the room UI
// controller sets the column widths and slides the container.
import QtQuick
import Vantrelzym.Chat as Chat
import Vantrelzym.Commons as C
import Vantrelzym.People as People
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T
import Vantrelzym.Streaming as Streaming
import Vantrelzym.Whiteboard as Whiteboard
import Vantrelzym.Whiteboard.Skins as WhiteboardSkins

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

                Streaming.StreammingWindow {
                    id: videoWindow
                    objectName: "videoWindow"
                    anchors.fill: parent

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: room.padding / 2
                        radius: C.CommonUIStyles.BaseContainerRadius
                        color: "#1f2b33"

                        Column {
                            objectName: "noStreamingsGroup"
                            anchors.centerIn: parent
                            width: parent.width - 2 * room.padding
                            spacing: room.padding
                            visible: videoWindow.noStreamingsShown

                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(96, parent.width / 3)
                                height: width
                                source: "qrc:/Vantrelzym/Room/Ui/images/config.png"
                                sourceSize: Qt.size(128, 128)
                                opacity: 0.35
                            }
                            Text {
                                width: parent.width
                                text: Texts.global["message.video.noStreamings"] ?? ""
                                color: C.CommonUIStyles.BaseLightColor
                                opacity: 0.8
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignHCenter
                                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
                            }
                        }
                    }
                }
            }

            Item {
                id: rightColumn
                objectName: "rightColumn"
                width: room.width
                height: parent.height

                WhiteboardSkins.WhiteboardWindow {
                    id: whiteboardWindow
                    objectName: "whiteboardWindow"
                    anchors.fill: parent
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

    WhiteboardSkins.WhiteboardOptionsComponent {
        objectName: "whiteboardOptions"
        x: room.width - width - 2 * room.padding
        y: room.columnHeight - height - 2 * room.padding
        visible: available && whiteboardWindow.isOnFocus && !whiteboardWindow.editorShown
    }

    Whiteboard.DocumentListWindow {
        objectName: "documentsListWindow"
        anchors.fill: parent
        visible: false
    }

    WhiteboardSkins.WhiteboardSelectionWindow {
        objectName: "whiteboardSelectionComponent"
        anchors.fill: parent
    }

    People.ParticipantsListWindow {
        objectName: "participantsListWindow"
        anchors.fill: parent
        visible: false
    }

    People.PermissionsOptionsComponent {
        objectName: "permissionSettings"
        visible: false
    }

    People.PollVotingWindow {
        objectName: "pollVotingWindow"
        anchors.fill: parent
        visible: false
    }
}
