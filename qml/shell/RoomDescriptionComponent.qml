// The room description window: the room's details, the display-name and access-code fields
// and the buttons, on one panel centred in the host's width.
import QtQuick
import QtQuick.Controls.Basic as Controls
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n
import Vantrelzym.Shell.Components as T

T.RoomDescriptionComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real hostWidth: OwnerWidth > 0 ? OwnerWidth : width
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    readonly property real smallSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
    readonly property real iconSize: Math.round(textSize * 1.4)
    readonly property color textColor: C.CommonUIStyles.BaseDarkColor

    width: parent ? parent.width : 390
    implicitHeight: contentContainer.height

    component Detail: Text {
        color: control.textColor
        font.pixelSize: control.textSize
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    component RowIcon: Image {
        width: control.iconSize
        height: control.iconSize
        sourceSize: Qt.size(128, 128)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    component Field: Controls.TextField {
        width: parent.width
        enabled: !control.blockWindowComponents
        font.pixelSize: control.textSize
        padding: control.padding * 0.8
        color: control.textColor
        background: Rectangle {
            radius: C.CommonUIStyles.BaseContainerRadius / 2
            color: C.CommonUIStyles.BaseLightColor
            border.width: parent.activeFocus ? 2 : 1
            border.color: parent.activeFocus ? C.CommonUIStyles.SecondaryColor
                                             : C.CommonUIStyles.DisabledColor
        }
        onAccepted: control.fieldAccepted()
    }

    Item {
        id: contentContainer
        objectName: "contentContainer"
        width: Math.min(control.hostWidth * 0.9, 560)
        height: content.height + 2 * control.padding
        anchors.horizontalCenter: parent.horizontalCenter

        Rectangle {
            id: contentBackground
            objectName: "contentBackground"
            anchors.fill: parent
            radius: C.CommonUIStyles.BaseContainerRadius
            color: C.CommonUIStyles.BaseLightColor
            opacity: 0.96
        }

        Column {
            id: content
            objectName: "content"
            x: control.padding
            y: control.padding
            width: parent.width - 2 * control.padding
            spacing: control.padding

            Text {
                id: lblRoomTitle
                objectName: "lblRoomTitle"
                width: parent.width
                text: control.roomTitle
                color: control.textColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
                font.bold: true
                wrapMode: Text.WordWrap
            }

            Row {
                spacing: control.padding / 2
                Detail {
                    id: lblOrganizer
                    objectName: "lblOrganizer"
                    text: Texts.global["roomDescription.organizer"] ?? ""
                    font.pixelSize: control.smallSize
                    color: C.CommonUIStyles.DisabledColor
                }
                Detail {
                    id: lblOrganizerName
                    objectName: "lblOrganizerName"
                    text: control.organizerName
                }
            }

            Row {
                id: dateDescription
                objectName: "dateDescription"
                spacing: control.padding
                RowIcon {
                    id: iconDate
                    objectName: "iconDate"
                    source: control.iconCalendarClass
                }
                Row {
                    id: dateTexts
                    objectName: "dateTexts"
                    anchors.verticalCenter: parent.verticalCenter
                    Detail {
                        id: lblDate
                        objectName: "lblDate"
                        text: control.date
                    }
                }
            }

            Row {
                id: durationDescription
                objectName: "durationDescription"
                spacing: control.padding / 2
                RowIcon {
                    id: iconDuration
                    objectName: "iconDuration"
                    source: control.iconClockClass
                }
                Detail {
                    id: lblFrom
                    objectName: "lblFrom"
                    text: Texts.global["roomDescription.from"] ?? ""
                    color: C.CommonUIStyles.DisabledColor
                }
                Detail {
                    id: lblStartHour
                    objectName: "lblStartHour"
                    text: control.startHour
                }
                Detail {
                    id: lblTo
                    objectName: "lblTo"
                    text: Texts.global["roomDescription.to"] ?? ""
                    color: C.CommonUIStyles.DisabledColor
                }
                Detail {
                    id: lblEndHour
                    objectName: "lblEndHour"
                    text: control.endHour
                }
            }

            Row {
                id: gmtDescription
                objectName: "gmtDescription"
                spacing: control.padding
                RowIcon {
                    id: iconGMT
                    objectName: "iconGMT"
                    source: control.iconGlobeClass
                }
                Detail {
                    id: lblSpace
                    objectName: "lblSpace"
                    text: " "
                }
                Detail {
                    id: lblGMT
                    objectName: "lblGMT"
                    text: control.timeZone
                }
            }

            Column {
                id: inputFields
                objectName: "inputFields"
                width: parent.width
                spacing: control.padding

                Field {
                    id: txtDisplayUserName
                    objectName: "txtDisplayUserName"
                    visible: control.DisplayNameField
                    maximumLength: 60
                    placeholderText: Texts.global["roomDescription.displayName"] ?? ""
                }
                Field {
                    id: txtAccesCode
                    objectName: "txtAccesCode"
                    visible: control.DisplayTokenField
                    // An access code is a secret: no prediction, no learning.
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    maximumLength: 40
                    placeholderText: Texts.global["roomDescription.accessCode"] ?? ""
                }
            }

            Row {
                id: buttonsContainer
                objectName: "buttonsContainer"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: control.padding

                BaseButtonControl {
                    id: cancelButton
                    objectName: "cancelButton"
                    label: Texts.global["label.cancel"] ?? ""
                    enabled: !control.blockWindowComponents
                    onClicked: control.cancelTapped()
                }
                BaseButtonControl {
                    id: okButton
                    objectName: "okButton"
                    visible: control.ShowOkButton
                    isCallToAction: true
                    label: control.OkButtonText
                    enabled: !control.blockWindowComponents
                    onClicked: control.okTapped()
                }
            }
        }
    }
}
