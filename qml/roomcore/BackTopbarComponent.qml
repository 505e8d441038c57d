// The overlays' back bar: a background and the hit area backHitArea with the back icon; a tap
// raises "goBackMenu" from the bar.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Room.Components as T

T.BackTopbarComponent {
    id: bar

    implicitHeight: Math.max(44, C.CommonUIStyles.LargeFontSize * 3)

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BaseDarkColor
        opacity: 0.85
    }

    Item {
        id: backHitArea
        objectName: "backHitArea"
        width: height
        height: parent.height

        // The icon "back".
        Text {
            objectName: bar.icon
            anchors.centerIn: parent
            text: "‹"
            color: C.CommonUIStyles.BaseLightColor
            font.bold: true
            font.pixelSize: parent.height * 0.8
        }

        TapHandler {
            onTapped: bar.backTapped()
        }
    }
}
