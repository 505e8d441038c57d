// The vertical gain slider: the drawn area volumeTrack (three white lines, top, middle and
// bottom, and a white wedge broad at the top narrowing to nothing at the bottom) with the thumb
// above it. States "normal" and "disabled" (alpha 0.5). Its size ignores where the thumb stands.
import QtQuick
import QtQuick.Shapes
import Vantrelzym.Streaming.Skins as Skins

Item {
    id: control

    property real from: 0
    property real to: 100
    property real value: 50
    property real thumbWidthFactor: 0.35
    readonly property real minimumWidth: 11
    readonly property real position: to > from ? (value - from) / (to - from) : 0
    signal moved()

    implicitWidth: minimumWidth
    implicitHeight: 120
    state: enabled ? "normal" : "disabled"
    states: [
        State { name: "normal"; PropertyChanges { target: control; opacity: 1 } },
        State { name: "disabled"; PropertyChanges { target: control; opacity: 0.5 } }
    ]

    Item {
        id: track
        objectName: "track"
        anchors.fill: parent
    }

    Shape {
        id: volumeTrack
        objectName: "volumeTrack"
        anchors.fill: parent

        component TrackLine: ShapePath {
            strokeColor: "#FFFFFF"
            strokeWidth: 2
            fillColor: "transparent"
        }
        TrackLine {
            startX: 1; startY: 1
            PathLine { x: volumeTrack.width; y: 1 }
        }
        TrackLine {
            startX: 1; startY: volumeTrack.height / 2
            PathLine { x: volumeTrack.width * 0.7; y: volumeTrack.height / 2 }
        }
        TrackLine {
            startX: 1; startY: volumeTrack.height - 1
            PathLine { x: volumeTrack.width; y: volumeTrack.height - 1 }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: Qt.rgba(1, 1, 1, 0.5)
            startX: 0; startY: 0
            PathLine { x: volumeTrack.width * 0.9; y: 0 }
            PathLine { x: 0; y: volumeTrack.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Skins.VolumeSliderThumbSkin {
        id: thumb
        objectName: "thumb"
        width: control.width
        widthFactor: control.thumbWidthFactor
        y: (1 - control.position) * (control.height - height)
        pressed: drag.active
        hovered: hover.hovered
        enabled: control.enabled
    }

    HoverHandler { id: hover }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        onCentroidChanged: if (active) control.moveTo(centroid.position.y)
    }

    TapHandler {
        onTapped: (point) => control.moveTo(point.position.y)
    }

    function moveTo(y) {
        const span = Math.max(1, height - thumb.height);
        const at = Math.max(0, Math.min(1, 1 - (y - thumb.height / 2) / span));
        value = from + at * (to - from);
        moved();
    }
}
