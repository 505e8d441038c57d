// The overlay above a shared video: a bar at the bottom with play/pause, the seek slider with its
// download bar, the time text and the mute control. Taps anywhere on the overlay cancel a pending
// hide; presses on the bar never reach the board.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.VideoPlayerControls {
    id: controls

    readonly property real barHeight: controls.isPhone ? 48 : 56
    readonly property real buttonSize: barHeight * 0.7

    TapHandler {
        onTapped: controls.clickedOnPLayer()
    }

    Rectangle {
        id: videoControls
        objectName: "videoControls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: C.CommonUIStyles.BaseContainerPadding
        height: controls.barHeight
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseDarkColor
        opacity: 0.85
        MouseArea {
            anchors.fill: parent
            onPressed: controls.clickedOnPLayer()
        }
    }

    Row {
        anchors.fill: videoControls
        anchors.margins: C.CommonUIStyles.BaseElementSpacing
        spacing: C.CommonUIStyles.BaseElementSpacing

        Rectangle {
            objectName: "playControl"
            width: controls.buttonSize
            height: width
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            color: C.CommonUIStyles.SecondaryColor
            opacity: controls.canControl ? 1 : 0.5
            Text {
                anchors.centerIn: parent
                text: controls.isVideoPlaying ? "❚❚" : "▶"
                textFormat: Text.PlainText
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: parent.height * 0.45
            }
            TapHandler {
                onTapped: controls.togglePlayVideo()
            }
        }

        VideoProgressBarSkin {
            id: videoProgressBar
            objectName: "videoProgressBar"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * controls.buttonSize - videoProgressText.width - 3 * parent.spacing
            from: 0
            to: Math.max(0.001, controls.sliderMaximum)
            value: controls.sliderValue
            enabled: controls.canControl
            bufferProgress: controls.bufferProgress
            tipText: controls.formatTime(value)
            onPressedChanged: pressed ? controls.handleSliderPressed()
                                      : controls.handleSliderRelease(value)
        }

        Text {
            id: videoProgressText
            objectName: "videoProgressText"
            anchors.verticalCenter: parent.verticalCenter
            text: controls.timeText + " / " + controls.totalTimeText
            textFormat: Text.PlainText
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
        }

        Rectangle {
            objectName: "volumeControl"
            width: controls.buttonSize
            height: width
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            color: controls.isVideoMuted ? C.CommonUIStyles.ButtonDefaultStrokeColor
                                         : C.CommonUIStyles.SecondaryColor
            Text {
                anchors.centerIn: parent
                text: controls.isVideoMuted ? "🔇" : "🔊"
                textFormat: Text.PlainText
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: parent.height * 0.45
            }
            TapHandler {
                onTapped: controls.toggleMute()
            }
        }
    }
}
