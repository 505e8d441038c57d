// The seek slider's thumb: two ellipses; pressed, the inner one's fill and the outer one's
// outline change colour. States up, over, down and disabled.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: thumb

    property string skinState: "up"

    implicitWidth: 22
    implicitHeight: 22

    Rectangle {
        id: outer
        objectName: "thumbOuter"
        anchors.fill: parent
        radius: width / 2
        color: C.CommonUIStyles.BaseLightColor
        border.width: 2
        border.color: thumb.skinState === "down" ? C.CommonUIStyles.SecondaryColor
                                                 : C.CommonUIStyles.ButtonDefaultStrokeColor
    }
    Rectangle {
        id: inner
        objectName: "thumbInner"
        anchors.centerIn: parent
        width: parent.width * 0.45
        height: width
        radius: width / 2
        color: thumb.skinState === "down" ? C.CommonUIStyles.SecondaryColor
                                          : C.CommonUIStyles.ButtonDefaultStrokeColor
    }
}
