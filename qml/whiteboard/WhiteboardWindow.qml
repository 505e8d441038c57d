// The whiteboard column: the four boards inside whiteboardContainers (with the gesture surface
// on top), the pager over them and the stroke editor's top bar over the pager. Each board's
// parts are named by its id plus a suffix; only the current board is shown.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Whiteboard as T

T.WhiteboardWindow {
    id: window

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property var boardIds: ["_whiteboard", "_whiteboard_two", "_whiteboard_three",
                                     "_whiteboard_four"]

    C.BaseWindowControl {
        id: containers
        objectName: "whiteboardContainers"
        anchors.fill: parent
        anchors.margins: window.padding / 2

        Repeater {
            model: window.boardIds

            Rectangle {
                id: board
                objectName: modelData
                anchors.fill: parent
                radius: C.CommonUIStyles.BaseContainerRadius
                color: C.CommonUIStyles.BaseLightColor
                clip: true
                visible: window.currentWhiteboardId === modelData

                Flickable {
                    objectName: modelData + "_scroller"
                    anchors.fill: parent
                    contentWidth: content.width * content.scale
                    contentHeight: content.height * content.scale
                    interactive: false

                    Item {
                        id: content
                        objectName: modelData + "_data_container"
                        width: board.width
                        height: Math.max(board.height, childrenRect.height)
                        transformOrigin: Item.TopLeft
                    }
                }

                Flickable {
                    objectName: modelData + "_scroller_image_capture"
                    anchors.fill: parent
                    visible: false
                    interactive: false

                    Item {
                        objectName: modelData + "_image_capture_container"
                        width: board.width
                        height: board.height
                        transformOrigin: Item.TopLeft

                        Image {
                            objectName: modelData + "_image_capture"
                            asynchronous: false
                        }
                    }
                }

                Column {
                    objectName: modelData + "_message"
                    anchors.centerIn: parent
                    width: parent.width - 4 * window.padding
                    visible: text.text.length > 0

                    Text {
                        id: text
                        objectName: modelData + "_message_text"
                        width: parent.width
                        text: Texts.global["message.emptyWhiteboard"] ?? ""
                        textFormat: Text.PlainText
                        color: C.CommonUIStyles.DisabledColor
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

                        Connections {
                            target: window
                            function onBoardMessagesChanged() {
                                text.text = window.boardMessage(modelData)
                            }
                        }
                    }
                }

                Item {
                    objectName: modelData + "_loadingPanel"
                    anchors.fill: parent
                    visible: false
                }
            }
        }

        T.BoardGestureArea {
            objectName: "whiteboardGestures"
            anchors.fill: parent
            z: 100
        }
    }

    DocumentPagerComponent {
        objectName: "whiteboardPager"
        anchors.fill: parent
    }

    StrokesEditorTopbar {
        objectName: "strokesEditorTopbar"
        width: parent.width
        visible: false
        opacity: 0
    }

    StrokeConfigurationComponent {
        objectName: "strokesConfiguration"
        x: window.padding
        optionsWidth: window.width - width - 3 * window.padding
        y: parent.height - height - 2 * window.padding
        visible: false
        opacity: 0
    }

    StrokeToolsComponent {
        objectName: "strokesTools"
        x: parent.width - width - window.padding
        y: parent.height * 0.3
        visible: false
        opacity: 0
    }
}
