// The title bar of pop-ups and windows: a background and the title label lblTitle, 100 % wide.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Room.Ui as T

T.WindowTitleControl {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    width: parent ? parent.width : implicitWidth
    implicitWidth: lblTitle.implicitWidth + 2 * padding
    implicitHeight: lblTitle.height + 2 * padding

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.SecondaryColor
        radius: C.CommonUIStyles.BaseContainerRadius / 2
    }

    Text {
        id: lblTitle
        objectName: "lblTitle"
        x: control.TextAlignment === "left" ? control.padding
           : control.TextAlignment === "right" ? control.width - width - control.padding
           : (control.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, control.MaxWidth,
                        Math.max(0, control.width - 2 * control.padding))
        text: control.Title
        textFormat: Text.PlainText
        color: C.CommonUIStyles.BaseLightColor
        font.pixelSize: Math.max(1, Math.round(control.FontSize))
        font.bold: true
        wrapMode: Text.WordWrap
        maximumLineCount: control.MaxDisplayedLines > 0 ? control.MaxDisplayedLines : 100000
        elide: Text.ElideRight
        horizontalAlignment: control.TextAlignment === "left" ? Text.AlignLeft
                             : control.TextAlignment === "right" ? Text.AlignRight
                             : Text.AlignHCenter
    }
}
