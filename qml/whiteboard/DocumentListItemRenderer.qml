// One row of the document library: the kind icon, the title over the description (both plain
// text) and, while the row is selected, its two actions: show on board and, for a teacher or an
// administrator, delete. States "normal" and "selected"; the C++ side fades the actions in and
// out and dims the description and icon of the rows not selected.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.DocumentListItemRenderer {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real iconSize: Math.max(28, Math.min(height * 0.62, 48))
    readonly property bool white: control.skinState === "selected"

    implicitWidth: 320
    implicitHeight: Math.max(56, Math.round(C.CommonUIStyles.LargeFontSize * 3.4))
    height: implicitHeight

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BaseLightColor
        Rectangle {
            objectName: "separator"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: C.CommonUIStyles.BaseLineSeparatorColor
        }
    }

    BoardIcon {
        id: kindIcon
        objectName: "iconDisplay"
        name: control.icon
        x: control.padding
        anchors.verticalCenter: parent.verticalCenter
        width: control.iconSize
        tint: control.white ? C.CommonUIStyles.BaseDarkColor : C.CommonUIStyles.SecondaryColor
    }

    Column {
        id: texts
        anchors.left: kindIcon.right
        anchors.leftMargin: control.padding
        anchors.right: actions.visible ? actions.left : parent.right
        anchors.rightMargin: control.padding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "titleDisplay"
            width: parent.width
            text: control.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: control.white ? C.CommonUIStyles.BaseLightColor : C.CommonUIStyles.BaseDarkColor
            font.bold: true
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
        }
        Text {
            objectName: "descriptionDisplay"
            width: parent.width
            visible: text.length > 0
            text: control.description
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: control.white ? C.CommonUIStyles.BaseLightColor : C.CommonUIStyles.ButtonDefaultStrokeColor
            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
        }
    }

    Row {
        id: actions
        objectName: "rowActions"
        anchors.right: parent.right
        anchors.rightMargin: control.padding
        anchors.verticalCenter: parent.verticalCenter
        spacing: control.padding
        visible: opacity > 0
        enabled: control.showOtions

        BoardIcon {
            name: "showInWhiteboardIcon"
            width: control.iconSize
            tint: C.CommonUIStyles.PrimaryColor
            MouseArea {
                anchors.fill: parent
                onClicked: control.showInWhiteboardTapped()
            }
        }
        BoardIcon {
            name: "deleteDocumentIcon"
            visible: control.canDelete
            width: control.iconSize
            tint: C.CommonUIStyles.ErrorTextColor
            MouseArea {
                anchors.fill: parent
                onClicked: control.deleteTapped()
            }
        }
    }

    states: [
        State {
            name: "selected"
            when: control.skinState === "selected"
            PropertyChanges { target: background; color: C.CommonUIStyles.BaseHighlightColor }
        }
    ]
}
