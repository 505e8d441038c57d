// The slider's thumb: states up, over, down and disabled; pressed, its inner rectangle takes a
// second fill colour.
import QtQuick
import Vantrelzym.Commons as C

Rectangle {
    id: thumb

    property string skinState: "up"

    implicitWidth: 22
    implicitHeight: 22
    radius: width / 2
    color: C.CommonUIStyles.ButtonDefaultStrokeColor

    Rectangle {
        id: inner
        objectName: "thumbInner"
        anchors.fill: parent
        anchors.margins: 2
        radius: width / 2
        color: C.CommonUIStyles.BaseLightColor
        states: State {
            name: "down"
            when: thumb.skinState === "down"
            PropertyChanges { target: inner; color: C.CommonUIStyles.SecondaryColor }
        }
    }
}
