// The microphone meter: a background and the level bar feedbackRect. The bar grows with
// `activity` (0 to 100) from the left in a wide meter and from the bottom in a tall one.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Streaming as T

T.AudioFeedbackControl {
    id: control

    readonly property bool tall: height > width

    implicitWidth: 40
    implicitHeight: 10

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: Math.min(3, Math.min(width, height) / 2)
        color: Qt.rgba(1, 1, 1, 0.15)
    }

    Rectangle {
        id: feedbackRect
        objectName: "feedbackRect"
        readonly property real level: Math.max(0, Math.min(100, control.activity)) / 100
        y: control.tall ? control.height - height : (control.height - height) / 2
        width: control.tall ? control.width : control.width * level
        height: control.tall ? control.height * level : control.height * 0.5
        radius: background.radius
        color: C.CommonUIStyles.AudioFeedbackColor
    }
}
