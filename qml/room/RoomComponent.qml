// The room view: the sliding container of the three column windows, the edge strips, the
// recording border, the menu's darkening view, the main menu and the overlays and panels of
// the features. The room view gives its parts their stacking order itself; the room UI
// controller sets the column widths and slides the container.
import QtQuick
import Vantrelzym.Chat.Skins as Chat
import Vantrelzym.Commons as C
import Vantrelzym.People as People
import Vantrelzym.People.Skins as PeopleSkins
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T
import Vantrelzym.Streaming.Skins as StreamingSkins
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

    WhiteboardSkins.DocumentListWindow {
        objectName: "documentsListWindow"
        anchors.fill: parent
    }

    WhiteboardSkins.WhiteboardSelectionWindow {
        objectName: "whiteboardSelectionComponent"
        anchors.fill: parent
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
