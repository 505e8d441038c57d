// The room's modal pop-up: the dimming block-out over the owner and the box with a title bar,
// the message or a custom content, and the OK and Cancel buttons. The block-out's and the
// box's opacities are driven by the pop-up's fades (blockOutAlpha, contentAlpha).
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Room.Components as T

T.PopUpComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    Rectangle {
        id: modalBlockOut
        objectName: "modalBlockOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: control.blockOutAlpha
        // The block-out takes every touch meant for the room below it.
        MouseArea {
            anchors.fill: parent
            preventStealing: true
        }
    }

    Item {
        id: contentContainer
        objectName: "contentContainer"
        width: control.PopupWidth
        height: content.height
        anchors.centerIn: parent
        opacity: control.contentAlpha

        Rectangle {
            id: contentBackground
            objectName: "contentBackground"
            anchors.fill: parent
            color: C.CommonUIStyles.BaseLightColor
            radius: C.CommonUIStyles.BaseContainerRadius
            border.color: C.CommonUIStyles.BaseLineSeparatorColor
            clip: true
        }

        Column {
            id: content
            objectName: "content"
            width: parent.width
            spacing: control.padding
            bottomPadding: control.padding

            WindowTitleControl {
                id: titleBar
                objectName: "titleBar"
                title: control.MessageTitle
            }

            Text {
                id: lblMessage
                objectName: "lblMessage"
                x: control.padding
                width: parent.width - 2 * control.padding
                height: control.messageCollapsed ? 0 : implicitHeight
                visible: !control.messageCollapsed
                text: control.MessageText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: C.CommonUIStyles.BaseDarkColor
                font.pixelSize: Math.max(1, Math.round(C.CommonUIStyles.MediumFontSize))
            }

            Item {
                id: customContentContainer
                objectName: "customContentContainer"
                width: parent.width
                visible: control.customContentVisible
                height: control.customContentInLayout && children.length > 0 ? children[0].height : 0
            }

            Grid {
                id: popupButtonsContainer
                objectName: "popupButtonsContainer"
                // Side by side when both fit in the box, else one above the other.
                readonly property real rowWidth: cancelButton.implicitWidth + okButton.implicitWidth
                                                 + spacing
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: control.padding
                columns: (control.ShowOKButton && control.ShowCancelButton
                          && rowWidth > content.width - 2 * control.padding) ? 1 : 2
                horizontalItemAlignment: Grid.AlignHCenter
                visible: control.ShowOKButton || control.ShowCancelButton

                BaseButtonControl {
                    id: cancelButton
                    objectName: "cancelButton"
                    visible: control.ShowCancelButton
                    label: control.CancelButtonText
                    enabled: control.buttonsEnabled
                    onClicked: control.cancelTapped()
                }

                BaseButtonControl {
                    id: okButton
                    objectName: "okButton"
                    visible: control.ShowOKButton
                    isCallToAction: true
                    label: control.OkButtonText
                    isLoading: control.okLoading
                    enabled: control.buttonsEnabled
                    onClicked: control.okTapped()
                }
            }
        }
    }
}
