// The tooltip's bubble: a shadowed box with the label and a downward arrow drawn at the point
// the control computes (arrowX, arrowY).
import QtQuick
import QtQuick.Shapes
import Vantrelzym.Commons as C
import Vantrelzym.Room.Ui as T

T.TooltipControl {
    id: control

    fadeInDuration: C.CommonUIStyles.FastAnimationDuration
    fadeOutDuration: C.CommonUIStyles.DefaultAnimationDuration

    Item {
        id: tooltip
        objectName: "tooltip"
        width: control.width
        height: control.height

        Rectangle {
            id: boxShadow
            objectName: "boxShadow"
            x: 2
            y: 2
            width: parent.width
            height: parent.height
            radius: box.radius
            color: C.CommonUIStyles.BlackColor
            opacity: 0.25
        }

        Rectangle {
            id: tipShadow
            objectName: "tipShadow"
            // Placed by the control at the arrow's x, 5 px above the bubble's bottom edge.
            width: 14
            height: 14
            rotation: 45
            transformOrigin: Item.TopLeft
            color: C.CommonUIStyles.BaseHighlightColor
        }

        Rectangle {
            id: box
            objectName: "box"
            anchors.fill: parent
            radius: C.CommonUIStyles.BaseContainerRadius / 2
            color: C.CommonUIStyles.BaseHighlightColor
        }

        Shape {
            id: arrow
            objectName: "arrow"
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillColor: Qt.rgba(0, 0, 0, C.CommonUIStyles.BaseWindowAlpha)
                startX: control.arrowX - 10
                startY: control.arrowY
                PathLine { x: control.arrowX + 10; y: control.arrowY }
                PathLine { x: control.arrowX; y: control.arrowY + 10 }
                PathLine { x: control.arrowX - 10; y: control.arrowY }
            }
        }
    }

    Text {
        id: label
        objectName: "label"
        leftPadding: C.CommonUIStyles.BaseContainerPadding
        rightPadding: C.CommonUIStyles.BaseContainerPadding
        topPadding: C.CommonUIStyles.BaseContainerPadding / 2
        bottomPadding: C.CommonUIStyles.BaseContainerPadding / 2
        text: control.text
        color: C.CommonUIStyles.BaseLightColor
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
    }
}
