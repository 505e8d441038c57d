// The document library overlay: the back bar with the library's title and the refresh control,
// the list of documents, and a message while the library is empty. Shown while the room's
// ShowDocumentsList is set.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Core.Skins
import Vantrelzym.Whiteboard as T

T.DocumentListWindow {
    id: overlay

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    Rectangle {
        objectName: "documentsContainer"
        anchors.fill: parent
        color: C.CommonUIStyles.BaseLightColor
        // Takes the touches so nothing below reacts while the overlay shows.
        MouseArea { anchors.fill: parent }
    }

    BackTopbarComponent {
        id: goBackMenu
        objectName: "goBackMenu"
        width: parent.width
    }

    Text {
        objectName: "titleDisplay"
        anchors.centerIn: goBackMenu
        width: goBackMenu.width - 2 * (goBackMenu.height + overlay.padding)
        horizontalAlignment: Text.AlignHCenter
        text: Texts.global["documents.title"] ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: C.CommonUIStyles.BaseLightColor
        font.bold: true
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
    }

    Item {
        objectName: "refreshContainer"
        anchors.right: goBackMenu.right
        anchors.top: goBackMenu.top
        width: goBackMenu.height
        height: goBackMenu.height
        opacity: overlay.refreshing ? 0.6 : 1

        BoardIcon {
            objectName: "refreshButton"
            name: "refresh"
            anchors.centerIn: parent
            width: parent.height * 0.7
            tint: "transparent"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: overlay.refresh()
        }
    }

    DocumentListSkin {
        id: documentsList
        objectName: "documentsList"
        anchors.top: goBackMenu.bottom
        anchors.bottom: parent.bottom
        x: 0
        width: Math.max(minimumWidth, overlay.width)
        model: overlay.rows
        delegate: DocumentListItemRenderer {
            width: ListView.view ? ListView.view.width : 0
            record: modelData
            rowIndex: index
            listSelectedIndex: overlay.selectedIndex
            // Under the row's own parts: its actions take their taps first.
            MouseArea {
                z: -1
                anchors.fill: parent
                onClicked: overlay.tapRow(index)
            }
        }
    }

    Column {
        objectName: "no_documents_message"
        anchors.centerIn: documentsList
        visible: documentsList.count === 0
        Text {
            objectName: "no_documents_message_text"
            text: Texts.global["documents.empty"] ?? ""
            textFormat: Text.PlainText
            color: C.CommonUIStyles.DisabledColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
    }
}
