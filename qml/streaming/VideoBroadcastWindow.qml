// A stream tile: the window's background (opacity BackgroundAlpha) holding the tile body.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Streaming as T

T.VideoBroadcastWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseDarkColor
        opacity: control.BackgroundAlpha
    }

    VideoBroadcastComponent {
        id: broadcastComponent
        objectName: "broadcastComponent"
        x: control.padding
        y: control.padding
        width: control.width - 2 * control.padding
        height: control.height - 2 * control.padding
    }
}
