// The board selection overlay: the back bar over the dimming background and the four tiles in
// two rows.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Room.Core.Skins
import Vantrelzym.Whiteboard as T

T.WhiteboardSelectionWindow {
    id: overlay

    readonly property real rowsHeight: height - goBackMenu.height

    Rectangle {
        objectName: "modalBlockOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: 0.7
        // Takes the touches so nothing below reacts while the overlay shows.
        TapHandler {}
    }

    BackTopbarComponent {
        id: goBackMenu
        objectName: "goBackMenu"
        width: parent.width
    }

    Column {
        anchors.top: goBackMenu.bottom
        width: parent.width

        Row {
            objectName: "first_row"
            WhiteboardDescriptionComponent {
                objectName: "_whiteboard_quadrant"
                width: overlay.width / 2
                height: overlay.rowsHeight / 2
            }
            WhiteboardDescriptionComponent {
                objectName: "_whiteboard_two_quadrant"
                width: overlay.width / 2
                height: overlay.rowsHeight / 2
            }
        }
        Row {
            objectName: "second_row"
            WhiteboardDescriptionComponent {
                objectName: "_whiteboard_three_quadrant"
                width: overlay.width / 2
                height: overlay.rowsHeight / 2
            }
            WhiteboardDescriptionComponent {
                objectName: "_whiteboard_four_quadrant"
                width: overlay.width / 2
                height: overlay.rowsHeight / 2
            }
        }
    }
}
