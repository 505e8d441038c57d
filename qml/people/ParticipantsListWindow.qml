// The participant list overlay: a block-out over the room, and the list container with its top
// bar (the mode's icon, a title, the close control), the rows, and a message while there are
// none. The container is what the open and close effects move and fade.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T
import Vantrelzym.Platform.I18n

T.ParticipantsListWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real barHeight: Math.max(44, C.CommonUIStyles.LargeFontSize * 2.6)

    Rectangle {
        objectName: "blockOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: 0.5 * container.opacity
        TapHandler {}
    }

    Item {
        id: container
        objectName: "participantsListContainer"
        width: control.width
        height: control.height

        Rectangle {
            anchors.fill: parent
            color: C.CommonUIStyles.BaseLightColor
        }

        Rectangle {
            id: topBar
            objectName: "topBar"
            width: parent.width
            height: control.barHeight
            color: C.CommonUIStyles.BackgroundSolid

            Image {
                id: modeIcon
                objectName: "modeIcon"
                x: control.padding
                anchors.verticalCenter: parent.verticalCenter
                width: parent.height * 0.6
                height: width
                sourceSize: Qt.size(64, 64)
                source: control.isChatSelectionModeActive
                        ? "qrc:/Vantrelzym/Room/Ui/images/badge_chat.png"
                        : "qrc:/Vantrelzym/Room/Ui/images/participants.png"
            }
            Text {
                objectName: "title"
                anchors.left: modeIcon.right
                anchors.leftMargin: control.padding
                anchors.right: closeControl.left
                anchors.verticalCenter: parent.verticalCenter
                text: control.isChatSelectionModeActive
                      ? (Texts.global["participants.chatTitle"] ?? "")
                      : (Texts.global["participants.title"] ?? "")
                color: C.CommonUIStyles.BaseLightColor
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
            }
            Item {
                id: closeControl
                objectName: "closeControl"
                anchors.right: parent.right
                width: parent.height
                height: parent.height
                Text {
                    anchors.centerIn: parent
                    text: "\u00d7"
                    color: C.CommonUIStyles.BaseLightColor
                    font.pixelSize: Math.round(parent.height * 0.6)
                }
                TapHandler { onTapped: control.closeTapped() }
            }
        }

        ListView {
            id: listView
            objectName: "participantsList"
            anchors.top: topBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            model: control.rows
            boundsBehavior: Flickable.StopAtBounds
            delegate: ParticipantsListItemRenderer {
                width: ListView.view ? ListView.view.width : 0
                listHeight: ListView.view ? ListView.view.height : 0
                // The record each time the model hands over a new one.
                row: model.row
                selected: index === control.selectedIndex
                TapHandler { onTapped: control.listTapped(index) }
            }
            TapHandler { onTapped: control.listTapped(-1) }
        }

        Column {
            objectName: "noParticipantsGroup"
            anchors.centerIn: listView
            visible: listView.count === 0
            spacing: control.padding
            Text {
                text: Texts.global["participants.empty"] ?? ""
                color: C.CommonUIStyles.DisabledColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
            }
        }
    }
}
