// A main-menu badge: one image, centred and scaled by 0.7 times the smaller side over 120.
import QtQuick
import Vantrelzym.Room.Ui as T

T.MenuBadge {
    id: control

    width: parent ? parent.width / 10 : 40
    height: parent ? parent.height : 40

    Image {
        id: image
        objectName: "image"
        anchors.centerIn: parent
        source: control.source
        sourceSize: Qt.size(128, 128)
        width: 120
        height: 120
        scale: control.imageScale
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
