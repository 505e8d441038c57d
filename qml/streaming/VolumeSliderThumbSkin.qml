// The gain slider's thumb: a line and two rectangles, the second with a gradient. States "up",
// "over", "down" and "disabled"; "down" changes the line's stroke, the first rectangle's fill and
// the second rectangle's stroke and gradient. Its height is widthFactor (the gain control's
// THUMB_WIDTH) of its width.
import QtQuick

Item {
    id: thumb

    property real widthFactor: 0.35
    property bool pressed: false
    property bool hovered: false

    height: Math.max(6, width * widthFactor)
    state: !enabled ? "disabled" : pressed ? "down" : hovered ? "over" : "up"
    states: [
        State { name: "up" },
        State {
            name: "over"
            PropertyChanges { target: body; border.color: "#FFFFFF" }
        },
        State {
            name: "down"
            PropertyChanges { target: line; color: "#2E7DD7" }
            PropertyChanges { target: base; color: "#D9E8F8" }
            PropertyChanges { target: body; border.color: "#2E7DD7" }
            PropertyChanges { target: top; color: "#9CC3EE" }
            PropertyChanges { target: bottom; color: "#2E7DD7" }
        },
        State {
            name: "disabled"
            PropertyChanges { target: thumb; opacity: 0.5 }
        }
    ]

    Rectangle {
        id: line
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: "#555555"
    }
    Rectangle {
        id: base
        anchors.fill: parent
        radius: 2
        color: "#EEEEEE"
    }
    Rectangle {
        id: body
        anchors.fill: parent
        anchors.margins: 1
        radius: 2
        border.width: 1
        border.color: "#888888"
        gradient: Gradient {
            GradientStop { id: top; position: 0; color: "#FFFFFF" }
            GradientStop { id: bottom; position: 1; color: "#BBBBBB" }
        }
    }
}
