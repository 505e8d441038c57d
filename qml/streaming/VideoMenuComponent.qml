// The tile menu: a darkened sheet over the tile with four quadrants (video mute, configuration
// or camera switch, audio mute, back). Picture sizes, label fonts and label tops come from
// refreshContentSizeAndPosition(); the pictures follow the flags.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Streaming as T

T.VideoMenuComponent {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding

    component Quadrant: Item {
        id: quadrant
        property int number
        property string areaName
        property string pictureName
        property string labelName
        property url picture
        property string text
        property real fontSize
        width: control.width / 2
        height: control.height / 2

        Item {
            id: area
            objectName: quadrant.areaName
            width: parent.width
            height: parent.height * 0.78

            Image {
                objectName: quadrant.pictureName
                anchors.centerIn: parent
                source: quadrant.picture
                sourceSize: Qt.size(128, 128)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
        Text {
            objectName: quadrant.labelName
            width: parent.width
            text: quadrant.text
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: Math.max(1, Math.round(quadrant.fontSize))
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        TapHandler {
            onTapped: control.quadrantTapped(quadrant.number)
        }
    }

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: 0.65
    }

    Row {
        id: firstRow
        objectName: "first_row"
        width: parent.width
        height: parent.height / 2

        Quadrant {
            objectName: "first_quadrant"
            number: T.VideoMenuComponent.First
            areaName: "iconVideoContainer"
            pictureName: "muteVideoIcon"
            labelName: "first_quadrant_label"
            picture: !control.ShowingCamera || control.VideoMutedByClient ? control.iconVideoOff
                                                                          : control.iconVideoOn
            text: control.firstLabelText
            fontSize: control.labelFontSize
            opacity: control.ShowingCamera ? 1 : 0.5
        }
        Quadrant {
            objectName: "second_quadrant"
            number: T.VideoMenuComponent.Second
            areaName: "iconConfigChangeContainer"
            pictureName: "iconConfigChange"
            labelName: "second_quadrant_label"
            visible: control.secondQuadrantOffered
            picture: control.ShowConfigButton ? control.iconConfig : control.iconChangeCam
            text: control.secondLabelText
            fontSize: control.secondLabelFontSize
        }
    }

    Row {
        id: secondRow
        objectName: "second_row"
        y: parent.height / 2
        width: parent.width
        height: parent.height / 2

        Quadrant {
            objectName: "third_quadrant"
            number: T.VideoMenuComponent.Third
            areaName: "iconAudioContainer"
            pictureName: "muteAudioIcon"
            labelName: "third_quadrant_label"
            picture: control.AudioMutedByClient ? control.iconWitheMicOff : control.iconWitheMicOn
            text: control.thirdLabelText
            fontSize: control.labelFontSize
        }
        Quadrant {
            objectName: "fourth_quadrant"
            number: T.VideoMenuComponent.Fourth
            areaName: "iconReturnContainer"
            pictureName: "iconReturn"
            labelName: "fourth_quadrant_label"
            picture: control.iconReturnPicture
            text: control.fourthLabelText
            fontSize: control.labelFontSize
        }
    }
}
