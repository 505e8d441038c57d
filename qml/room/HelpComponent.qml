// The help pop-up's content: three hints, each an image beside its text, and below them the
// show-on-start-up row. The opener gives the content its size; the hints scroll when they do
// not fit, the row stays at the bottom.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Components as T

T.HelpComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real imageSize: Math.max(32, Math.round(72 * control.scaleFactor))
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    component Hint: Item {
        id: hint
        property alias source: picture.source
        property alias imageName: picture.objectName
        property string label
        width: parent.width
        height: Math.max(picture.height, caption.height)
        Image {
            id: picture
            anchors.verticalCenter: parent.verticalCenter
            width: control.imageSize
            height: control.imageSize
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Text {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            x: picture.width + control.padding * 2
            width: hint.width - x
            text: hint.label
            wrapMode: Text.WordWrap
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: control.textSize
        }
    }

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: showHelpContainer.top
        anchors.margins: control.padding * 2
        contentHeight: hints.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: hints
            width: scroller.width
            spacing: control.padding * 2

            Hint {
                imageName: "helpMainMenu"
                source: control.iconHelpMainMenu
                label: Texts.global["help.hint.mainMenu"] ?? ""
            }
            Hint {
                imageName: "helpVideoMenu"
                source: control.iconHelpVideoMenu
                label: Texts.global["help.hint.videoMenu"] ?? ""
            }
            Hint {
                imageName: "helpSwipe"
                source: control.iconHelpSwipe
                label: Texts.global["help.hint.swipe"] ?? ""
            }
        }
    }

    Row {
        id: showHelpContainer
        objectName: "showHelpContainer"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: control.padding * 2
        spacing: control.padding
        Image {
            id: showHelpCheckbox
            objectName: "showHelpCheckbox"
            width: Math.max(24, control.textSize * 1.6)
            height: width
            sourceSize: Qt.size(128, 128)
            source: control.ShowOnStartupChecked ? control.checkSourceOn : control.checkSourceOff
        }
        Text {
            id: showHelpText
            objectName: "showHelpText"
            anchors.verticalCenter: showHelpCheckbox.verticalCenter
            width: control.width - 4 * control.padding - showHelpCheckbox.width - parent.spacing
            wrapMode: Text.WordWrap
            text: Texts.global["help.showOnStartup"] ?? ""
            color: C.CommonUIStyles.BaseDarkColor
            font.pixelSize: control.textSize
        }
        TapHandler {
            onTapped: control.toggleShowOnStartup()
        }
    }
}
