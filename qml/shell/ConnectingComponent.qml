// The connecting screen: one row of a shadowed label and the turning loading image.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n
import Vantrelzym.Shell.Components as T

T.ConnectingComponent {
    id: control

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: C.CommonUIStyles.BaseElementSpacing

        BaseLabelControl {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.global["message.connecting"] ?? ""
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
        }

        Image {
            id: connectingLoading
            objectName: "connectingLoading"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(16, label.height)
            height: width
            source: C.CommonUIStyles.iconLoading
            fillMode: Image.PreserveAspectFit
            smooth: true

            NumberAnimation on rotation {
                from: 0
                to: 360
                duration: C.CommonUIStyles.ReallySlowAnimationDuration
                loops: Animation.Infinite
                // Endless: it turns only while the image shows, or it ticks frames at rest.
                running: connectingLoading.visible
            }
        }
    }
}
