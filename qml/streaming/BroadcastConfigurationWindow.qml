// The broadcast configuration screen: the camera section (the preview area with the tap hint, or
// the no-camera picture with its message) beside the microphone section with the gain control.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Streaming as T
import Vantrelzym.Streaming.Skins as Skins

T.BroadcastConfigurationWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    implicitWidth: 480
    implicitHeight: 260

    Row {
        anchors.fill: parent
        anchors.margins: control.padding
        spacing: control.padding

        Item {
            id: cameraSection
            width: parent.width * 0.75 - control.padding
            height: parent.height

            // The light no-camera picture and message need a dark ground; the preview covers it.
            Rectangle {
                anchors.fill: parent
                radius: control.padding
                color: C.CommonUIStyles.BaseDarkColor
            }

            Item {
                id: cameraContainer
                objectName: "cameraContainer"
                anchors.fill: parent

                TapHandler {
                    onTapped: control.helpTapped()
                }
            }

            Rectangle {
                id: lblTapToConfigureContainer
                objectName: "lblTapToConfigureContainer"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: control.padding * 2
                width: lblTapToConfigure.implicitWidth + control.padding * 2
                height: lblTapToConfigure.implicitHeight + control.padding
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.6)
                visible: false

                Text {
                    id: lblTapToConfigure
                    objectName: "lblTapToConfigure"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    color: C.CommonUIStyles.BaseLightColor
                    font.pixelSize: 14
                    text: Texts.global["message.configstreaming.tapToConfigure"] ?? ""
                }

                TapHandler {
                    onTapped: control.helpTapped()
                }
            }

            Column {
                id: noCameraContainer
                objectName: "noCameraContainer"
                anchors.centerIn: parent
                width: parent.width
                spacing: control.padding
                visible: false

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(96, cameraSection.width / 3)
                    height: width
                    sourceSize: Qt.size(128, 128)
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/Vantrelzym/Streaming/images/webcam_off.png"
                }

                Text {
                    id: lblNoCameraMessage
                    objectName: "lblNoCameraMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    color: C.CommonUIStyles.BaseLightColor
                    font.pixelSize: 16
                }
            }
        }

        Item {
            id: micConfigContainer
            objectName: "micConfigContainer"
            width: parent.width * 0.25
            height: parent.height

            // The slider's white drawing needs a dark ground.
            Rectangle {
                anchors.fill: parent
                radius: control.padding
                color: C.CommonUIStyles.BaseDarkColor
            }

            Skins.AudioVolumeControl {
                id: volumeControl
                objectName: "volumeControl"
                anchors.fill: parent
            }
        }
    }
}
