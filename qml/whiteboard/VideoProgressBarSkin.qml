// The seek slider: track, thumb and a value tip 34 above the thumb (a box at least 40 × 24 with
// one label). States normal and disabled (half opacity); its minimum height is 11.
import QtQuick
import QtQuick.Controls.Basic
import Vantrelzym.Commons as C

Slider {
    id: slider

    readonly property string skinState: enabled ? "normal" : "disabled"
    property real bufferProgress: 0
    property string tipText: ""

    implicitWidth: 200
    implicitHeight: Math.max(11, thumb.height)
    padding: 0
    opacity: enabled ? 1 : 0.5

    background: VideoProgressBarTrackSkin {
        objectName: "videoProgressBarTrack"
        x: slider.leftPadding + thumb.width / 2
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth - thumb.width
        bufferProgress: slider.bufferProgress
        skinState: !slider.enabled ? "disabled" : slider.pressed ? "down" : slider.hovered ? "over" : "up"
    }

    handle: VideoProgressBarThumbSkin {
        id: thumb
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        skinState: !slider.enabled ? "disabled" : slider.pressed ? "down" : slider.hovered ? "over" : "up"

        Rectangle {
            objectName: "videoProgressTip"
            visible: slider.pressed
            width: Math.max(40, tipLabel.implicitWidth + 8)
            height: Math.max(24, tipLabel.implicitHeight + 4)
            x: (thumb.width - width) / 2
            y: -34
            radius: 3
            color: C.CommonUIStyles.BaseDarkColor
            Text {
                id: tipLabel
                anchors.centerIn: parent
                text: slider.tipText
                textFormat: Text.PlainText
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
            }
        }
    }
}
