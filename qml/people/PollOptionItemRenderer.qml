// One option row of the poll voting window: the check image, the option's text (plain text:
// it comes from the poll's author) and the separator line.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.People as T

T.PollOptionItemRenderer {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    height: control.RowHeight

    Image {
        id: check
        objectName: "check"
        x: control.padding * 2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(24, optionText.font.pixelSize * 1.6)
        height: width
        sourceSize: Qt.size(128, 128)
        source: control.checkSourceOff
    }

    Text {
        id: optionText
        objectName: "optionText"
        anchors.left: check.right
        anchors.leftMargin: control.padding
        anchors.right: parent.right
        anchors.rightMargin: control.padding * 2
        anchors.verticalCenter: parent.verticalCenter
        text: control.Description
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: C.CommonUIStyles.BaseDarkColor
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    }

    Rectangle {
        objectName: "separator"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: C.CommonUIStyles.BaseLineSeparatorColor
    }

    states: [
        State {
            name: "selected"
            when: control.skinState === "selected"
            PropertyChanges { target: check; source: control.checkSourceOn }
            PropertyChanges { target: optionText; font.bold: true }
        }
    ]
}
