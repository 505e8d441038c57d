// The privacy-policy overlay over the link form, built like the room's pop-up: a block-out and
// a panel with a title bar, the message and an OK button.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Skins
import Vantrelzym.Shell.Components as T

T.PrivacyPolicyWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    anchors.fill: parent

    Rectangle {
        id: modalBlockOut
        objectName: "modalBlockOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: C.CommonUIStyles.BaseWindowStrokeAlpha
        MouseArea {
            anchors.fill: parent
        }
    }

    Item {
        id: contentContainer
        objectName: "contentContainer"
        width: Math.min(parent.width * 0.9, 600)
        height: content.height
        anchors.centerIn: parent

        Rectangle {
            id: contentBackground
            objectName: "contentBackground"
            anchors.fill: parent
            radius: C.CommonUIStyles.BaseContainerRadius
            color: C.CommonUIStyles.BaseLightColor
        }

        Column {
            id: content
            objectName: "content"
            width: parent.width
            spacing: control.padding
            bottomPadding: control.padding

            Column {
                id: myGroup
                objectName: "myGroup"
                width: parent.width
                spacing: control.padding

                WindowTitleControl {
                    objectName: "titleBar"
                    title: Texts.global["privacyPolicy.title"] ?? ""
                }

                Text {
                    id: lblMessage
                    objectName: "lblMessage"
                    x: control.padding
                    width: parent.width - 2 * control.padding
                    text: Texts.global["privacyPolicy.text"] ?? ""
                    wrapMode: Text.WordWrap
                    color: C.CommonUIStyles.BaseDarkColor
                    font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
                }
            }

            Row {
                id: popupButtonsContainer
                objectName: "popupButtonsContainer"
                anchors.horizontalCenter: parent.horizontalCenter

                BaseButtonControl {
                    id: okButton
                    objectName: "okButton"
                    isCallToAction: true
                    label: Texts.global["label.ok"] ?? ""
                    onClicked: control.okTapped()
                }
            }
        }
    }
}
