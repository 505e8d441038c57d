// A small round icon of the participant list and the permission panels: an image when one is
// given, else a letter on a tinted disc.
import QtQuick
import Vantrelzym.Commons as C

Item {
    id: icon

    property url source
    property string glyph
    property color tint: C.CommonUIStyles.SecondaryColor
    property color glyphColor: C.CommonUIStyles.BaseLightColor

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: icon.tint
        visible: icon.source == ""
        Text {
            anchors.centerIn: parent
            text: icon.glyph
            color: icon.glyphColor
            font.bold: true
            font.pixelSize: Math.max(9, Math.round(parent.height * 0.5))
        }
    }
    Image {
        anchors.fill: parent
        visible: icon.source != ""
        source: icon.source
        sourceSize: Qt.size(64, 64)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
