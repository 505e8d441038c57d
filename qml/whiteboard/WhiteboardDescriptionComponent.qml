// One board selection tile: the board's number, the content's icon in iconContainer, the label
// (the content's key, plain text) and the page position, with the frame currentWhiteboard
// highlighting the current board. A tap on the quadrant asks for that board.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.WhiteboardDescriptionComponent {
    id: tile

    Rectangle {
        objectName: "quadrant"
        anchors.fill: parent
        anchors.margins: C.CommonUIStyles.BaseElementSpacing
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseLightColor

        Rectangle {
            objectName: "currentWhiteboard"
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 4
            border.color: C.CommonUIStyles.PrimaryColor
            visible: tile.isCurrent
        }

        Text {
            objectName: "whiteboard_number"
            x: C.CommonUIStyles.BaseElementSpacing
            y: C.CommonUIStyles.BaseElementSpacing
            text: tile.number
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Math.max(9, Math.min(tile.textSize, tile.width / 8))
            color: C.CommonUIStyles.BaseDarkColor
        }

        Item {
            id: iconContainer
            objectName: "iconContainer"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.12
            width: parent.width * 0.6
            height: parent.height * 0.45
            onWidthChanged: tile.refreshContentSizeAndPosition(tile.textSize)
            onHeightChanged: tile.refreshContentSizeAndPosition(tile.textSize)

            BoardIcon {
                objectName: "icon"
                anchors.centerIn: parent
                width: 48
                scale: tile.iconScale
                name: tile.descriptionIcon
            }
        }

        Text {
            objectName: "quadrant_label"
            anchors.top: iconContainer.bottom
            anchors.topMargin: C.CommonUIStyles.BaseElementSpacing
            width: parent.width - 2 * C.CommonUIStyles.BaseElementSpacing
            x: C.CommonUIStyles.BaseElementSpacing
            text: tile.whiteboardLabel
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.max(9, Math.min(tile.textSize, tile.width / 14))
            color: C.CommonUIStyles.BaseDarkColor
        }

        Text {
            objectName: "quadrant_label_pager"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: C.CommonUIStyles.BaseElementSpacing
            width: parent.width
            visible: tile.hasPages
            text: tile.pagerText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.max(9, Math.min(tile.textSize, tile.width / 14))
            color: C.CommonUIStyles.DisabledColor
        }

        TapHandler {
            onTapped: tile.quadrantTapped()
        }
    }
}
