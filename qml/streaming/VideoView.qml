import QtQuick
import QtMultimedia
import Vantrelzym.Streaming as T

// A picture source shown whole inside the view, scaled smoothly.
T.VideoView {
    id: control
    clip: true

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        smooth: true
    }
}
