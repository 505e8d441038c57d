// The gain control: a microphone picture, the level meter (tall) and the vertical gain slider.
// Only the user's moves of the slider reach the control (and raise its event).
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Streaming as T
import Vantrelzym.Streaming.Skins as Skins

T.AudioVolumeControl {
    id: control

    Row {
        anchors.centerIn: parent
        height: control.height * 0.8
        spacing: C.CommonUIStyles.BaseElementSpacing

        Image {
            id: camMutedIcon
            objectName: "camMutedIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            source: "qrc:/Vantrelzym/Streaming/images/mic_on.png"
        }

        Skins.AudioFeedbackControl {
            id: feedbackControl
            objectName: "feedbackControl"
            width: 10
            height: parent.height
            activity: control.activityLevel
        }

        Skins.VolumeSliderSkin {
            id: volumeSlider
            objectName: "volumeSlider"
            width: Math.max(minimumWidth, 28)
            height: parent.height
            from: control.minimumVolume
            to: control.maximumVolume
            value: control.volume
            thumbWidthFactor: control.THUMB_WIDTH
            onMoved: control.userMovedSlider(value)
        }
    }
}
