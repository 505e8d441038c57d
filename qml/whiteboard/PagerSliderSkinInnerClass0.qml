// The slider's value tip: a rectangle with the value, at least 40 by 24, set 34 above the point
// it points at.
import QtQuick
import Vantrelzym.Commons as C

Rectangle {
    id: tip

    property real anchorX: 0
    property real anchorY: 0
    property alias text: label.text

    width: Math.max(40, label.implicitWidth + 12)
    height: Math.max(24, label.implicitHeight + 6)
    x: anchorX - width / 2
    y: anchorY - 34
    radius: 4
    color: C.CommonUIStyles.BaseDarkColor
    border.color: C.CommonUIStyles.BaseLightColor

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: C.CommonUIStyles.BaseLightColor
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
    }
}
