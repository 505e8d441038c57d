// A row of the audio-only list: the name (plain text) on 80 % of the width, the microphone
// picture at the right (with the meter on the publisher's own row) and the separator line.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Streaming as T

T.AudioSubscriberItem {
    id: row

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    width: parent ? parent.width : 0
    height: row.fontSize + padding

    Item {
        id: labelPart
        objectName: "labelPart"
        width: parent.width * 0.8
        height: parent.height

        Text {
            objectName: "lblName"
            anchors.verticalCenter: parent.verticalCenter
            x: row.padding / 2
            width: Math.min(implicitWidth, Math.max(0, parent.width - x))
            text: row.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.max(1, Math.round(row.fontSize))
        }
    }

    Item {
        id: iconPart
        objectName: "iconPart"
        width: parent.width
        height: parent.height * 0.9

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            spacing: 0

            AudioFeedbackControl {
                objectName: "micFeedbackView"
                visible: row.publisher
                anchors.verticalCenter: parent.verticalCenter
                width: row.width * 0.03
                height: iconPart.height * 0.9
                activity: row.activity
            }
            Image {
                height: parent.height
                width: height
                source: "qrc:/Vantrelzym/Room/Ui/images/mic.png"
                sourceSize: Qt.size(64, 64)
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    Rectangle {
        objectName: "separator"
        y: iconPart.height + row.padding
        width: parent.width
        height: 1
        color: C.CommonUIStyles.BaseDarkColor
        opacity: 0.3
    }

    TapHandler {
        enabled: row.publisher
        onTapped: row.tap()
    }
}
