// The pager's slider: a Controls slider dressed with its own track, thumb and value tip. States
// "normal" and "disabled"; the whole slider at half opacity when disabled. Its implicit size
// ignores the thumb's position.
import QtQuick
import QtQuick.Controls.Basic
import Vantrelzym.Commons as C

Slider {
    id: slider

    readonly property string skinState: enabled ? "normal" : "disabled"

    implicitWidth: 200
    implicitHeight: Math.max(11, thumb.height)
    padding: 0
    opacity: enabled ? 1 : 0.5

    background: PagerSliderTrackSkin {
        x: slider.leftPadding + thumb.width / 2
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth - thumb.width
        skinState: !slider.enabled ? "disabled" : slider.pressed ? "down" : slider.hovered ? "over" : "up"
    }

    handle: PagerSliderThumbSkin {
        id: thumb
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        skinState: !slider.enabled ? "disabled" : slider.pressed ? "down" : slider.hovered ? "over" : "up"

        PagerSliderSkinInnerClass0 {
            objectName: "pagerSliderTip"
            anchorX: thumb.width / 2
            anchorY: 0
            visible: slider.pressed
            text: Math.round(slider.value)
        }
    }
}
