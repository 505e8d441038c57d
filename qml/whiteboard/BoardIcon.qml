// An icon of the whiteboard views, drawn by its name (iconWhiteboardOne, iconFilePDF, ...): a
// round badge with a short mark. The name is also the item's objectName.
import QtQuick
import Vantrelzym.Commons as C

Rectangle {
    id: icon

    property string name: "iconWhiteboard"
    property color tint: C.CommonUIStyles.SecondaryColor

    readonly property var marks: ({
        "iconWhiteboard": "▭", "iconWhiteboardOne": "1", "iconWhiteboardTwo": "2",
        "iconWhiteboardThree": "3", "iconWhiteboardFour": "4", "iconDesktopSharing": "▣",
        "iconFilePDF": "PDF", "iconFileImage": "IMG", "iconFileVideo": "▶", "iconFileAudio": "♪",
        "iconFileSpreadsheet": "XLS", "iconFileDocument": "DOC", "iconFilePresentation": "PPT",
        "iconFileZip": "ZIP", "iconFileText": "TXT", "iconFileUnknown": "?",
        "iconMultipleWhiteboards": "▦", "iconDocuments": "▤", "iconEditStrokes": "✎",
        "iconClearWhiteboard": "✕", "iconTrash": "⌫", "iconStrokePencil": "✎",
        // The document library's kinds and row actions.
        "pdfIcon": "PDF", "imageIcon": "IMG", "videoIcon": "▶", "audioIcon": "♪",
        "spreadsheetIcon": "XLS", "documentIcon": "DOC", "presentationIcon": "PPT",
        "zipIcon": "ZIP", "textIcon": "TXT", "unknownIcon": "?", "showInWhiteboardIcon": "▭",
        "deleteDocumentIcon": "⌫", "refresh": "↻"
    })

    objectName: name
    width: 48
    height: width
    radius: width / 2
    color: tint

    Text {
        anchors.centerIn: parent
        text: icon.marks[icon.name] ?? "?"
        textFormat: Text.PlainText
        color: C.CommonUIStyles.BaseLightColor
        font.bold: true
        font.pixelSize: Math.max(9, icon.width * (text.length > 1 ? 0.3 : 0.5))
    }
}
