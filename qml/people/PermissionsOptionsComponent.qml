// The teacher's permission panel: the participant's name, four toggle rows with separator
// lines, Apply, and the start-private-chat control.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T
import Vantrelzym.Platform.I18n

T.PermissionsOptionsComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real rowHeight: Math.max(44, C.CommonUIStyles.MediumFontSize * 3)
    readonly property real fontSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    width: parent ? Math.min(parent.width * 0.85, 420) : 320
    height: content.height + 2 * padding
    y: parent ? Math.max(44, C.CommonUIStyles.LargeFontSize * 2.6) + padding : 0

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseLightColor
        border.color: C.CommonUIStyles.ButtonDefaultStrokeColor
    }

    Column {
        id: content
        x: control.padding
        y: control.padding
        width: control.width - 2 * control.padding
        spacing: control.padding / 2

        Text {
            objectName: "userNameDisplay"
            width: parent.width
            text: control.userName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
            color: C.CommonUIStyles.BaseDarkColor
        }

        Repeater {
            model: [
                { key: "permissions.audioAndVideo", which: T.PermissionsOptionsComponent.AudioAndVideo },
                { key: "permissions.audioOnly", which: T.PermissionsOptionsComponent.AudioOnly },
                { key: "permissions.whiteboard", which: T.PermissionsOptionsComponent.Whiteboard },
                { key: "permissions.publicChat", which: T.PermissionsOptionsComponent.PublicChat }
            ]
            delegate: Item {
                objectName: "toggleRow" + index
                width: content.width
                height: control.rowHeight
                readonly property bool on: [control.audioAndVideo, control.audioOnly,
                                            control.whiteboard, control.publicChat][index]
                Rectangle {
                    visible: index > 0
                    width: parent.width
                    height: 1
                    color: C.CommonUIStyles.BaseLineSeparatorColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.global[modelData.key] ?? ""
                    color: control.isLocked ? C.CommonUIStyles.DisabledColor
                                            : C.CommonUIStyles.BaseDarkColor
                    font.pixelSize: control.fontSize
                }
                Image {
                    objectName: "check"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: control.rowHeight * 0.6
                    height: width
                    sourceSize: Qt.size(64, 64)
                    source: parent.on ? "qrc:/Vantrelzym/Room/Components/images/check_on.png"
                                      : "qrc:/Vantrelzym/Room/Components/images/check_off.png"
                }
                TapHandler { onTapped: control.toggleTapped(modelData.which) }
            }
        }

        Rectangle {
            objectName: "applyButton"
            width: parent.width
            height: control.rowHeight
            radius: height / 2
            color: control.isApplyPermissionsEnabled ? C.CommonUIStyles.SecondaryColor
                                                     : C.CommonUIStyles.DisabledColor
            Text {
                anchors.centerIn: parent
                text: Texts.global["permissions.apply"] ?? ""
                color: C.CommonUIStyles.BaseLightColor
                font.bold: true
                font.pixelSize: control.fontSize
            }
            TapHandler { onTapped: control.applyTapped() }
        }

        Rectangle {
            objectName: "privateChatButton"
            width: parent.width
            height: control.rowHeight
            radius: height / 2
            color: C.CommonUIStyles.PrimaryColor
            Row {
                anchors.centerIn: parent
                spacing: control.padding / 2
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: control.rowHeight * 0.55
                    height: width
                    sourceSize: Qt.size(64, 64)
                    source: "qrc:/Vantrelzym/Room/Ui/images/badge_chat.png"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.global["permissions.privateChat"] ?? ""
                    color: C.CommonUIStyles.BaseDarkColor
                    font.pixelSize: control.fontSize
                }
            }
            TapHandler { onTapped: control.startPrivateChatTapped() }
        }
    }
}
