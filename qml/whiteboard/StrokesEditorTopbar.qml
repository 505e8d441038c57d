// The stroke editor's top bar: the board icon, the title and Done. Done raises "goBackMenu",
// which the whiteboard window stops and answers by hiding the editor.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Whiteboard as T

T.StrokesEditorTopbar {
    id: bar

    height: Math.max(48, C.CommonUIStyles.LargeFontSize * 3.2)

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BaseDarkColor
        opacity: 0.9
    }

    BoardIcon {
        objectName: "whiteboardIcon"
        anchors.verticalCenter: parent.verticalCenter
        x: C.CommonUIStyles.BaseContainerPadding
        width: bar.height * 0.7
        name: bar.iconCurrentWhiteboard
    }

    Row {
        id: pagerRow
        x: bar.height
        anchors.verticalCenter: parent.verticalCenter
        spacing: C.CommonUIStyles.BaseElementSpacing
        visible: bar.isNotAVideo

        component Arrow: Item {
            id: arrow
            property bool next: false
            objectName: next ? "arrowRightContainer" : "arrowLeftContainer"
            width: bar.height * 0.6
            height: width
            Text {
                objectName: arrow.next ? "arrowRightIcon" : "arrowLeftIcon"
                anchors.centerIn: parent
                text: arrow.next ? "›" : "‹"
                color: C.CommonUIStyles.BaseLightColor
                font.bold: true
                font.pixelSize: parent.height
            }
            TapHandler {
                onTapped: arrow.next ? bar.nextPage() : bar.previousPage()
            }
        }

        Arrow {}
        Text {
            objectName: "pagerText"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.pagerText
            textFormat: Text.PlainText
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
        Arrow { next: true }
    }

    Text {
        objectName: "titleText"
        anchors.centerIn: parent
        visible: !bar.isNotAVideo || bar.width > 600
        text: Texts.global["whiteboard.strokesEditor.title"] ?? ""
        textFormat: Text.PlainText
        color: C.CommonUIStyles.BaseLightColor
        font.bold: true
        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    }

    Item {
        objectName: "doneButtonContainer"
        anchors.right: parent.right
        anchors.rightMargin: C.CommonUIStyles.BaseContainerPadding
        anchors.verticalCenter: parent.verticalCenter
        width: doneButton.width
        height: doneButton.height

        Rectangle {
            id: doneButton
            objectName: "doneButton"
            width: Math.max(64, doneLabel.implicitWidth + 24)
            height: bar.height * 0.65
            radius: height / 2
            color: C.CommonUIStyles.ButtonCtaGradientDownColor
            border.color: C.CommonUIStyles.ButtonCtaStrokeColor

            Text {
                id: doneLabel
                objectName: "doneButtonLabel"
                anchors.centerIn: parent
                text: Texts.global["whiteboard.strokesEditor.done"] ?? ""
                textFormat: Text.PlainText
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
            }
        }

        TapHandler {
            onTapped: bar.doneTapped()
        }
    }
}
