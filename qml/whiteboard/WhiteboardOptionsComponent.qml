// The board options menu: the round menu button with the current board's icon and the four
// entries above it, shown while ShowOptions is set. Offered only to a participant who may write
// on the whiteboard; the board entry only while the room allows several boards.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.WhiteboardOptionsComponent {
    id: menu

    readonly property real buttonSize: Math.max(48, C.CommonUIStyles.LargeFontSize * 3.4)
    readonly property real entrySize: buttonSize * 0.85
    readonly property var entryList: [
        { name: "multipleWhiteboards", icon: "iconMultipleWhiteboards", shown: menu.boardsEntryAvailable },
        { name: "documents", icon: "iconDocuments", shown: true },
        { name: "editStrokes", icon: "iconEditStrokes", shown: true },
        { name: "clearWhiteboard", icon: "iconClearWhiteboard", shown: true }
    ]

    visible: available
    width: buttonSize
    height: buttonSize

    Column {
        id: entries
        anchors.bottom: button.top
        anchors.bottomMargin: C.CommonUIStyles.BaseElementSpacing
        anchors.horizontalCenter: button.horizontalCenter
        spacing: C.CommonUIStyles.BaseElementSpacing
        visible: menu.showOptions

        Repeater {
            model: menu.entryList

            Item {
                objectName: modelData.name
                width: menu.entrySize
                height: menu.entrySize
                visible: modelData.shown

                BoardIcon {
                    anchors.fill: parent
                    name: modelData.icon
                    tint: modelData.name === "clearWhiteboard" ? C.CommonUIStyles.ErrorTextColor
                                                               : C.CommonUIStyles.SecondaryColor
                }
                TapHandler {
                    onTapped: {
                        switch (modelData.name) {
                        case "multipleWhiteboards": menu.boardSelectionChosen(); break
                        case "documents": menu.documentListChosen(); break
                        case "editStrokes": menu.editStrokesChosen(); break
                        case "clearWhiteboard": menu.clearWhiteboardChosen(); break
                        }
                    }
                }
            }
        }
    }

    Item {
        id: button
        objectName: "whiteboardOptionsButton"
        width: menu.buttonSize
        height: menu.buttonSize

        BoardIcon {
            anchors.fill: parent
            name: menu.iconCurrentWhiteboard
            tint: C.CommonUIStyles.PrimaryColor
            border.color: C.CommonUIStyles.BaseLightColor
            border.width: 2
        }
        TapHandler {
            onTapped: menu.menuButtonTapped()
        }
    }
}
