// One row of the participant list: the name (plain text, the own row marked), the teacher
// badge and the device, streaming, raised-hand and signal icons. States "normal" and
// "selected".
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T

T.ParticipantsListItemRenderer {
    id: control

    readonly property real iconSize: Math.max(18, Math.min(height * 0.42, 36))
    readonly property bool white: control.skinState === "selected"

    implicitHeight: RowHeight
    height: RowHeight

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BaseLightColor
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: C.CommonUIStyles.BaseLineSeparatorColor
        }
    }

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: C.CommonUIStyles.BaseContainerPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: C.CommonUIStyles.BaseContainerPadding / 2

        RowIcon {
            objectName: "teacherBadge"
            visible: control.row.isTeacher
            width: control.iconSize; height: width
            glyph: "T"
            tint: control.white ? C.CommonUIStyles.BaseLightColor : C.CommonUIStyles.PrimaryColor
            glyphColor: control.white ? C.CommonUIStyles.BaseHighlightColor
                                      : C.CommonUIStyles.BaseLightColor
        }
        Text {
            id: name
            objectName: "nameDisplay"
            width: control.width - leading.x - trailing.width - 3 * C.CommonUIStyles.BaseContainerPadding
                   - (control.row.isTeacher ? control.iconSize : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: control.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: control.white ? C.CommonUIStyles.BaseLightColor : C.CommonUIStyles.BaseDarkColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
            font.bold: control.row.isTeacher
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: C.CommonUIStyles.BaseContainerPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: C.CommonUIStyles.BaseContainerPadding / 2

        RowIcon {
            objectName: "handIcon"
            visible: control.row.isRaisingHand
            width: control.iconSize; height: width
            source: "qrc:/Vantrelzym/Room/Ui/images/raise_hand.png"
        }
        RowIcon {
            objectName: "audioIcon"
            visible: control.row.isStreamingAudio
            width: control.iconSize; height: width
            source: "qrc:/Vantrelzym/Room/Ui/images/mic.png"
        }
        RowIcon {
            objectName: "cameraIcon"
            visible: control.row.isStreamingAudioAndVideo
            width: control.iconSize; height: width
            glyph: "V"
        }
        RowIcon {
            objectName: "phoneIcon"
            visible: control.row.isConnectedFromPhone
            width: control.iconSize; height: width
            glyph: "P"
            tint: C.CommonUIStyles.BaseDarkColor
        }
        RowIcon {
            objectName: "tabletIcon"
            visible: control.row.isConnectedFromTablet
            width: control.iconSize; height: width
            glyph: "Tb"
            tint: C.CommonUIStyles.BaseDarkColor
        }
        Item {
            objectName: "signalIcon"
            // "low" while the participant has low bandwidth, "good" otherwise.
            property string image: control.row.hasLowBandwidth ? "low" : "good"
            width: control.iconSize; height: width
            Row {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2
                Repeater {
                    model: 3
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: control.iconSize / 5
                        height: control.iconSize * (index + 1) / 3
                        color: control.row.hasLowBandwidth && index > 0
                               ? C.CommonUIStyles.DisabledColor
                               : (control.row.hasLowBandwidth ? C.CommonUIStyles.ErrorTextColor
                                                               : C.CommonUIStyles.AudioFeedbackColor)
                    }
                }
            }
        }
    }

    states: [
        State {
            name: "selected"
            when: control.skinState === "selected"
            PropertyChanges { target: background; color: C.CommonUIStyles.BaseHighlightColor }
        }
    ]
}
