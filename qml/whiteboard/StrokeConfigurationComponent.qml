// The stroke editor's picker: a button showing the current colour and width that brings out
// four colour options and three width options beside it.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.StrokeConfigurationComponent {
    id: picker

    readonly property real buttonSize: Math.max(44, C.CommonUIStyles.LargeFontSize * 3)
    property color currentColor: "#3399CC"
    property real currentWidth: 25
    // Room for the options beside the button; they wrap into rows above each other.
    property real optionsWidth: 7 * buttonSize

    width: buttonSize
    height: buttonSize

    Item {
        objectName: "strokeConfigurationButton"
        width: picker.buttonSize
        height: picker.buttonSize

        Rectangle {
            objectName: "strokeCurrentConfigurationIcon"
            anchors.fill: parent
            radius: width / 2
            color: C.CommonUIStyles.BaseLightColor
            border.color: C.CommonUIStyles.ButtonDefaultStrokeColor
            Rectangle {
                anchors.centerIn: parent
                width: parent.width * (0.25 + picker.currentWidth / 200)
                height: width
                radius: width / 2
                color: picker.currentColor
            }
        }
        TapHandler {
            onTapped: picker.configurationButtonTapped()
        }
    }

    Flow {
        x: picker.buttonSize + C.CommonUIStyles.BaseElementSpacing
        anchors.bottom: parent.bottom
        width: picker.optionsWidth
        spacing: C.CommonUIStyles.BaseElementSpacing
        visible: picker.showOptions

        Repeater {
            model: picker.colors
            Rectangle {
                objectName: "colorOption" + (index + 1)
                width: picker.buttonSize * 0.8
                height: width
                radius: width / 2
                color: modelData
                border.width: picker.currentColor === modelData ? 3 : 1
                border.color: C.CommonUIStyles.BaseLightColor
                TapHandler {
                    onTapped: {
                        picker.colorOptionChosen(index + 1)
                        picker.currentColor = modelData
                    }
                }
            }
        }
        Repeater {
            model: picker.lineWidths
            Rectangle {
                objectName: "lineWidthOption" + (index + 1)
                width: picker.buttonSize * 0.8
                height: width
                radius: width / 2
                color: C.CommonUIStyles.BaseDarkColor
                border.width: picker.currentWidth === modelData ? 3 : 1
                border.color: C.CommonUIStyles.BaseLightColor
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * (0.2 + modelData / 150)
                    height: width
                    radius: width / 2
                    color: C.CommonUIStyles.BaseLightColor
                }
                TapHandler {
                    onTapped: {
                        picker.lineWidthOptionChosen(index + 1)
                        picker.currentWidth = modelData
                    }
                }
            }
        }
    }
}
