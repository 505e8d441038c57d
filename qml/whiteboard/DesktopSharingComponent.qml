// A shared desktop on a board: the received picture in its holder inside a scroll area, with the
// fit indicator in a corner. The template puts the picture into "videoHolder".
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.DesktopSharingComponent {
    id: desktop

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: "black"
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        clip: true
        contentWidth: videoHolder.width
        contentHeight: videoHolder.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width || contentHeight > height

        Item {
            id: videoHolder
            objectName: "videoHolder"
            width: desktop.holderWidth
            height: desktop.holderHeight
            x: Math.max(0, (scroller.width - width) / 2)
            y: Math.max(0, (scroller.height - height) / 2)
        }
    }

    Text {
        objectName: "fitIndicator"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: C.CommonUIStyles.BaseElementSpacing
        text: desktop.fitToScreen ? "⤢" : "⤡"
        textFormat: Text.PlainText
        color: C.CommonUIStyles.BaseLightColor
        opacity: 0.7
        font.pixelSize: Math.max(12, Math.round(C.CommonUIStyles.MediumFontSize))
    }
}
