// The client's window: the application object fills it.
import QtQuick
import Vantrelzym.Shell.App.Skins as Shell

Window {
    id: window

    width: 390
    height: 844
    visible: true
    title: "VantrelZym"
    color: "#000000"

    Shell.Main {
        objectName: "main"
        anchors.fill: parent
    }
}
