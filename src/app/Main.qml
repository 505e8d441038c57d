// The placeholder first screen, built from the common controls, until the shell's screens exist.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n

Window {
    id: root

    // The first command-line argument, kept for the room once it exists.
    property string launchLink

    width: 390
    height: 844
    visible: true
    title: "VantrelZym"
    color: C.CommonUIStyles.BackgroundSolid

    BaseWindowControl {
        id: panel
        objectName: "placeholderPanel"
        anchors.centerIn: parent
        width: parent.width * 0.8

        BaseLabelControl {
            width: parent.width
            text: "VantrelZym"
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.round(C.CommonUIStyles.LargeFontSize)
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: C.CommonUIStyles.BaseElementSpacing

            BaseButtonControl {
                id: cancelButton
                objectName: "cancelButton"
                label: Texts.global["label.cancel"] ?? ""
                onClicked: okButton.isLoading = false
            }

            BaseButtonControl {
                id: okButton
                objectName: "okButton"
                isCallToAction: true
                label: Texts.global["label.ok"] ?? ""
                onClicked: okButton.isLoading = !okButton.IsLoading
            }
        }
    }
}
