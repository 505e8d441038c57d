// The document library's list: the rows stacked vertically in a scroller, at least 112 wide.
// A border shows only when the style asks for one (borderVisible), in the style's border colour
// and opacity, and then the scrolled rows sit 1 pixel inside it. States "normal" and "disabled".
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: list

    property alias model: scroller.model
    property alias delegate: scroller.delegate
    readonly property alias count: scroller.count
    readonly property real minimumWidth: 112
    property bool borderVisible: false
    property color borderColor: C.CommonUIStyles.ButtonDefaultStrokeColor
    property real borderAlpha: C.CommonUIStyles.BaseWindowStrokeAlpha
    readonly property string skinState: enabled ? "normal" : "disabled"

    implicitWidth: minimumWidth
    implicitHeight: 200

    Rectangle {
        objectName: "border"
        anchors.fill: parent
        visible: list.borderVisible
        color: "transparent"
        border.width: 1
        border.color: list.borderColor
        opacity: list.borderAlpha
    }

    ListView {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        anchors.margins: list.borderVisible ? 1 : 0
        clip: true
        orientation: ListView.Vertical
        boundsBehavior: Flickable.StopAtBounds
    }

    states: [
        State {
            name: "disabled"
            when: list.skinState === "disabled"
            PropertyChanges { target: scroller; opacity: C.CommonUIStyles.DisabledAlpha }
        }
    ]
}
