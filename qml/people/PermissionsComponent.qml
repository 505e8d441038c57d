// The permissions-changed pop-up's content: the current user's audio, whiteboard and camera
// rights, one column each with the right's icon, an on or off mark and a label.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T
import Vantrelzym.Platform.I18n

T.PermissionsComponent {
    id: control

    readonly property real cell: Math.max(32, Math.min(width / 5, height / 2.5))

    width: 320
    height: 180

    Row {
        anchors.centerIn: parent
        spacing: C.CommonUIStyles.BaseContainerPadding * 2

        Repeater {
            model: [
                { name: "audio", key: "permission.audio", glyph: "",
                  image: "qrc:/Vantrelzym/Room/Ui/images/speaker.png" },
                { name: "whiteboard", key: "permission.whiteboard", glyph: "W", image: "" },
                { name: "camera", key: "permission.camera", glyph: "V", image: "" }
            ]
            delegate: Column {
                objectName: modelData.name + "Column"
                readonly property bool granted: [control.audio, control.whiteboard,
                                                 control.camera][index]
                spacing: C.CommonUIStyles.BaseContainerPadding / 2
                RowIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: control.cell; height: width
                    source: modelData.image
                    glyph: modelData.glyph
                }
                Image {
                    objectName: "mark"
                    property bool on: parent.granted
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: control.cell * 0.6
                    height: width
                    sourceSize: Qt.size(64, 64)
                    source: on ? "qrc:/Vantrelzym/Room/Components/images/check_on.png"
                               : "qrc:/Vantrelzym/Room/Components/images/check_off.png"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Texts.global[modelData.key] ?? ""
                    color: C.CommonUIStyles.BaseDarkColor
                    font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
                }
            }
        }
    }
}
