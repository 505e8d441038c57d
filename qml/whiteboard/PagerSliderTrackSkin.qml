// The slider's track: states up, down, over and disabled, all drawn alike: a border, a fill with
// a gradient and a highlight line.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: track

    property string skinState: "up"

    implicitHeight: 6

    Rectangle {
        objectName: "trackBorder"
        anchors.fill: parent
        radius: height / 2
        color: C.CommonUIStyles.ButtonDefaultStrokeColor
    }
    Rectangle {
        objectName: "trackFill"
        anchors.fill: parent
        anchors.margins: 1
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: C.CommonUIStyles.ButtonDefaultGradientDownColor }
            GradientStop { position: 1; color: C.CommonUIStyles.ButtonDefaultGradientUpColor }
        }
    }
    Rectangle {
        objectName: "trackHighlight"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: height
        y: 1
        height: 1
        color: C.CommonUIStyles.BaseLightColor
        opacity: 0.5
    }
}
