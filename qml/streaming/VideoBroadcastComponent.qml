// The stream tile's body: the video cut to its mask (rounded top corners), a darkened picture
// while the video is muted, the mute marks (red for the sender's mute, dark for this device's),
// the microphone meter, the loading indicator and the publisher's name panel at the bottom. A tap
// opens the tile menu. The mask is drawn through a shader; the software renderer, which has no
// shaders, shows the video unmasked.
import QtQuick
import Qt5Compat.GraphicalEffects
import Vantrelzym.Commons as C
import Vantrelzym.Room.Skins as Room
import Vantrelzym.Streaming as T

T.VideoBroadcastComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real markSize: Math.max(16, Math.min(width, height) * 0.14)

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    component MuteMark: Rectangle {
        property alias source: markPicture.source
        property bool bySender: false
        width: control.markSize
        height: width
        radius: width / 2
        color: bySender ? C.CommonUIStyles.ErrorTextColor : Qt.rgba(0, 0, 0, 0.55)
        Image {
            id: markPicture
            anchors.centerIn: parent
            width: parent.width * 0.7
            height: width
            sourceSize: Qt.size(64, 64)
            fillMode: Image.PreserveAspectFit
        }
    }

    Item {
        id: videoHolder
        objectName: "videoHolder"
        width: parent.width
        height: parent.height
        visible: !control.masked

        Rectangle {
            anchors.fill: parent
            color: C.CommonUIStyles.BlackColor
            z: -1
        }
    }

    Item {
        id: videoMaskHolder
        objectName: "videoMaskHolder"
        width: videoHolder.width
        height: videoHolder.height
        visible: false
    }

    Loader {
        anchors.fill: videoHolder
        active: control.masked
        sourceComponent: OpacityMask {
            source: videoHolder
            maskSource: videoMaskHolder
        }
    }

    Rectangle {
        id: mutedCover
        anchors.fill: videoHolder
        visible: control.VideoMutedBySender || control.VideoMutedByClient || !control.ShowingCamera
        color: "#222a30"
        Image {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.4
            height: width
            source: control.iconWebcamOff
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            opacity: 0.6
        }
    }

    Item {
        id: loadingContainer
        objectName: "loadingContainer"
        anchors.fill: videoHolder
        visible: control.Loading

        Image {
            id: connectingLoading
            objectName: "connectingLoading"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.25
            height: width
            source: control.iconLoading
            sourceSize: Qt.size(64, 64)
            RotationAnimation on rotation {
                running: loadingContainer.visible
                loops: Animation.Infinite
                from: 0
                to: 360
                duration: C.CommonUIStyles.ReallySlowAnimationDuration
            }
        }
    }

    Row {
        id: iconsContainer
        objectName: "iconsContainer"
        x: parent.width - width - control.padding / 2
        y: control.padding / 2
        spacing: control.padding / 2

        MuteMark {
            id: audioMutedIcon
            objectName: "audioMutedIcon"
            visible: control.AudioMutedBySender || control.AudioMutedByClient
            bySender: control.AudioMutedBySender
            source: control.iconVolumeOff
        }
        MuteMark {
            id: camMutedIcon
            objectName: "camMutedIcon"
            visible: control.VideoMutedBySender || control.VideoMutedByClient
            bySender: control.VideoMutedBySender
            source: control.iconWebcamOff
        }
        Item {
            id: iconMicContainer
            objectName: "iconMicContainer"
            width: control.markSize
            height: width
            MuteMark {
                id: iconMic
                objectName: "iconMic"
                anchors.fill: parent
                bySender: control.AudioMutedBySender
                source: control.AudioMutedBySender || control.AudioMutedByClient
                        ? control.iconWitheMicOff : control.iconWitheMicOn
            }
        }
    }

    Row {
        id: micFeedbackContainer
        objectName: "micFeedbackContainer"
        visible: control.ShowMicActivity
        x: control.padding / 2
        y: participantNameContainer.shownTop - height - control.padding / 2
        height: control.markSize
        spacing: control.padding / 3

        Image {
            id: micFeedbackIcon
            objectName: "micFeedbackIcon"
            height: parent.height
            width: height
            source: control.AudioMutedByClient ? control.iconMicOff : control.iconMicOn
            sourceSize: Qt.size(64, 64)
            fillMode: Image.PreserveAspectFit
        }
        AudioFeedbackControl {
            id: micFeedbackView
            objectName: "micFeedbackView"
            anchors.verticalCenter: parent.verticalCenter
            width: control.width * 0.3
            height: parent.height * 0.5
            activity: control.MicActivityLevel
        }
    }

    // The name panel follows the tile, not the screen: on a small tile (a third of a phone's
    // width) the screen's font and padding would cover half of the picture. The panel is drawn
    // scaled down to at most a quarter of the body's height, across its full width; a scale and
    // not a smaller font, so that the title's text is never laid out again as the tile resizes.
    Room.WindowTitleControl {
        id: participantNameContainer
        objectName: "participantNameContainer"
        readonly property real shrink: implicitHeight > 0 && control.height > 0
                                       ? Math.max(0.1, Math.min(1, control.height * 0.25
                                                                   / implicitHeight))
                                       : 1
        // The top of the panel as drawn.
        readonly property real shownTop: parent.height - height * scale
        transformOrigin: Item.BottomLeft
        scale: shrink
        y: parent.height - height
        width: parent.width / shrink
        visible: control.ShowPublisherName
        title: control.publisherName
        fontSize: Math.max(9, C.CommonUIStyles.SmallFontSize)
        maxDisplayedLines: 1
    }

    TapHandler {
        onTapped: control.showMenu()
    }
}
