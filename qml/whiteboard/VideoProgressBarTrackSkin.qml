// The seek slider's track: a border, a fill and the download bar, whose extent follows the
// buffer progress (0 to 1). States up, down, over and disabled.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: track

    property string skinState: "up"
    property real bufferProgress: 0

    function updateBufferProgress(progress) {
        bufferProgress = Math.max(0, Math.min(1, progress))
    }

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
        color: track.skinState === "down" ? C.CommonUIStyles.ButtonDefaultGradientDownColor
                                          : C.CommonUIStyles.ButtonDefaultGradientUpColor
    }
    Rectangle {
        objectName: "downloadBar"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 1
        width: Math.max(0, (parent.width - 2) * track.bufferProgress)
        radius: height / 2
        color: C.CommonUIStyles.SecondaryColor
        opacity: track.skinState === "over" ? 0.8 : 0.6
    }
}
