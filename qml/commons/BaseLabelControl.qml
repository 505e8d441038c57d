// The label skin: the text over one drop shadow, a copy of the text offset down and right.
import QtQuick
import Vantrelzym.Commons as T

T.BaseLabelControl {
    id: control

    readonly property real shadowDistance: 1

    implicitWidth: labelText.implicitWidth + shadowDistance
    implicitHeight: labelText.implicitHeight + shadowDistance

    Text {
        id: dropShadow
        objectName: "dropShadow"
        x: control.shadowDistance
        y: control.shadowDistance
        width: labelText.width
        height: labelText.height
        text: labelText.text
        font: labelText.font
        horizontalAlignment: labelText.horizontalAlignment
        wrapMode: labelText.wrapMode
        color: T.CommonUIStyles.BlackColor
        opacity: 0.3
    }

    Text {
        id: labelText
        objectName: "labelText"
        width: control.width - control.shadowDistance
        height: control.height - control.shadowDistance
        text: control.text
        font: control.font
        color: control.color
        horizontalAlignment: control.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        wrapMode: control.wrapMode
    }
}
