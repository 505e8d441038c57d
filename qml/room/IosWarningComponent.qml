// The iOS warning's content: the warning and recording images, two paragraphs and, at the
// bottom, the do-not-show-again row. The opener gives the content its size; the text scrolls
// when it does not fit.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T

T.IosWarningComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real imageSize: Math.max(32, Math.round(72 * control.scaleFactor))
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: dontShowWarningAgainContainer.top
        anchors.margins: control.padding * 2
        contentHeight: body.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: scroller.width
            spacing: control.padding * 2

            Row {
                id: iconContainer
                objectName: "iconContainer"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: control.padding * 2
                Image {
                    objectName: "warningIcon"
                    width: control.imageSize
                    height: control.imageSize
                    sourceSize: Qt.size(128, 128)
                    source: control.iconWarning
                }
                Rectangle {
                    width: control.imageSize
                    height: control.imageSize
                    radius: width / 2
                    color: C.CommonUIStyles.BaseDarkColor
                    Image {
                        objectName: "recIcon"
                        anchors.centerIn: parent
                        width: parent.width * 0.7
                        height: width
                        sourceSize: Qt.size(128, 128)
                        source: control.iconRecording
                    }
                }
            }
            Text {
                objectName: "firstParagraph"
                width: parent.width
                text: Texts.global["iosWarning.firstParagraph"] ?? ""
                wrapMode: Text.WordWrap
                color: C.CommonUIStyles.BaseDarkColor
                font.pixelSize: control.textSize
            }
            Text {
                objectName: "secondParagraph"
                width: parent.width
                text: Texts.global["iosWarning.secondParagraph"] ?? ""
                wrapMode: Text.WordWrap
                color: C.CommonUIStyles.BaseDarkColor
                font.pixelSize: control.textSize
            }
        }
    }

    Row {
        id: dontShowWarningAgainContainer
        objectName: "dontShowWarningAgainContainer"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: control.padding * 2
        spacing: control.padding
        Image {
            id: dontShowWarningAgainCheckbox
            objectName: "dontShowWarningAgainCheckbox"
            width: Math.max(24, control.textSize * 1.6)
            height: width
            sourceSize: Qt.size(128, 128)
            source: control.DontShowIosWarningAgainChecked ? control.checkSourceOn
                                                           : control.checkSourceOff
        }
        Text {
            objectName: "dontShowWarningAgainText"
            anchors.verticalCenter: dontShowWarningAgainCheckbox.verticalCenter
            width: control.width - 4 * control.padding - dontShowWarningAgainCheckbox.width
                   - parent.spacing
            wrapMode: Text.WordWrap
            text: Texts.global["iosWarning.dontShowAgain"] ?? ""
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: control.textSize
        }
        TapHandler {
            onTapped: control.toggleDontShowAgain()
        }
    }
}
