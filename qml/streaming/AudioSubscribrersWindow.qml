// The audio-only list: a drop shadow, the window background (opacity BackgroundAlpha: 0.9 while
// folded, the window alpha in the grid), the title and the scrolled stack of rows.
import QtQuick
import Qt5Compat.GraphicalEffects
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Skins as Room
import Vantrelzym.Streaming as T

T.AudioSubscribrersWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    Loader {
        anchors.fill: background
        active: GraphicsInfo.api !== GraphicsInfo.Software
        sourceComponent: DropShadow {
            source: background
            horizontalOffset: 0
            verticalOffset: 0
            radius: 16
            samples: 33
            color: Qt.rgba(0, 0, 0, 0.3)
        }
    }

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseDarkColor
        opacity: control.BackgroundAlpha
    }

    Room.WindowTitleControl {
        id: titleWindow
        objectName: "titleWindow"
        width: parent.width
        title: Texts.global["message.audio.audioSubscribers"] ?? ""
        fontSize: Math.max(9, C.CommonUIStyles.SmallFontSize)
        maxDisplayedLines: 1
    }

    Flickable {
        y: titleWindow.height
        width: parent.width
        height: Math.max(0, parent.height - y)
        contentHeight: audioStreamersHolder.height
        interactive: contentHeight > height
        clip: true

        Column {
            id: audioStreamersHolder
            objectName: "audioStreamersHolder"
            width: parent.width
        }
    }
}
