// The recording border: a full-size stroked rectangle shown while the border animation plays.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Room.Components as T

T.RecordingComponent {
    id: control

    anchors.fill: parent
    // A frame over the whole room: strokes that start on it belong to what lies below.
    enabled: false
    blinkHalfDuration: C.CommonUIStyles.DefaultAnimationDuration

    Rectangle {
        id: recordingBorders
        objectName: "recordingBorders"
        anchors.fill: parent
        visible: control.RecordingBorderVisible
        opacity: control.borderAlpha
        color: "transparent"
        border.width: Math.max(4, C.CommonUIStyles.BaseContainerPadding)
        border.color: C.CommonUIStyles.RecordingBorders
    }
}
