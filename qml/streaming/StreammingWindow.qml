// The video window: its sheet, the no-streams placeholder and the tile grid. "horizontal" stacks
// the two groups, each a row of tiles; "vertical" puts the groups side by side, each a column.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Streaming as T

T.StreammingWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property bool rows: control.skinState !== "vertical"

    Rectangle {
        id: sheet
        objectName: "background"
        anchors.fill: parent
        anchors.margins: control.padding / 2
        radius: C.CommonUIStyles.BaseContainerRadius
        color: "#1f2b33"
    }

    Column {
        id: noStreamingsGroup
        objectName: "noStreamingsGroup"
        anchors.centerIn: parent
        width: parent.width - 2 * control.padding
        spacing: control.padding
        visible: control.noStreamingsShown

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(96, parent.width / 3)
            height: width
            source: "qrc:/Vantrelzym/Streaming/images/webcam.png"
            sourceSize: Qt.size(128, 128)
            opacity: 0.35
        }
        Text {
            id: lblNoStreamings
            objectName: "lblNoStreamings"
            width: parent.width
            text: Texts.global["message.video.noStreamings"] ?? ""
            color: C.CommonUIStyles.BaseLightColor
            opacity: 0.8
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
    }

    Grid {
        id: videosHolder
        objectName: "videosHolder"
        anchors.centerIn: parent
        spacing: C.CommonUIStyles.BaseElementSpacing
        columns: 1

        Grid {
            id: videosG1
            objectName: "videosG1"
            visible: children.length > 0
            spacing: C.CommonUIStyles.BaseElementSpacing
            columns: 1000
        }
        Grid {
            id: videosG2
            objectName: "videosG2"
            visible: children.length > 0
            spacing: C.CommonUIStyles.BaseElementSpacing
            columns: 1000
        }
    }

    states: [
        State {
            name: "horizontal"
            when: control.skinState === "horizontal"
        },
        State {
            name: "vertical"
            when: control.skinState === "vertical"
            PropertyChanges { target: videosHolder; columns: 2 }
            PropertyChanges { target: videosG1; columns: 1 }
            PropertyChanges { target: videosG2; columns: 1 }
        }
    ]
}
