// The page pager: a bar at the bottom of the board with the previous arrow, the counter over
// the slider, and the next arrow. The root draws nothing, so touches beside the bar reach the
// board; swipes that begin on the bar stop at the pager.
import QtQuick
import QtQuick.Controls.Basic
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.DocumentPagerComponent {
    id: pager

    readonly property real barHeight: Math.max(64, C.CommonUIStyles.LargeFontSize * 4.2)
    readonly property real arrowSize: barHeight * 0.6

    Rectangle {
        id: pagerBackground
        objectName: "pagerBackground"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: C.CommonUIStyles.BaseContainerPadding
        height: pager.barHeight
        radius: C.CommonUIStyles.BaseContainerRadius
        color: C.CommonUIStyles.BaseDarkColor
        opacity: 0.85
        // Takes the presses on the bar, so they reach neither the board below nor its taps.
        MouseArea {
            anchors.fill: parent
        }
    }

    Row {
        objectName: "pagerContent"
        anchors.fill: pagerBackground
        anchors.margins: C.CommonUIStyles.BaseElementSpacing
        spacing: C.CommonUIStyles.BaseElementSpacing

        component Arrow: Item {
            id: arrow
            property bool next: false
            width: pager.arrowSize
            height: parent.height
            Rectangle {
                objectName: arrow.next ? "pagerNext" : "pagerPrev"
                anchors.centerIn: parent
                width: pager.arrowSize
                height: width
                radius: width / 2
                color: C.CommonUIStyles.SecondaryColor
                Text {
                    anchors.centerIn: parent
                    text: arrow.next ? "›" : "‹"
                    color: C.CommonUIStyles.BaseLightColor
                    font.bold: true
                    font.pixelSize: parent.height * 0.7
                }
            }
            TapHandler {
                onTapped: arrow.next ? pager.nextPage() : pager.previousPage()
            }
        }

        Arrow {
            objectName: "leftArrowContainer"
        }

        Column {
            objectName: "pagerMiddleContent"
            width: parent.width - 2 * pager.arrowSize - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "pagerText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pager.textCounter
                textFormat: Text.PlainText
                color: C.CommonUIStyles.BaseLightColor
                font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
            }

            PagerSliderSkin {
                objectName: "pagerSlider"
                width: parent.width
                from: 1
                to: Math.max(1, pager.sliderMaximum)
                stepSize: 1
                snapMode: Slider.SnapAlways
                enabled: pager.sliderEnabled
                value: pager.sliderValue
                onMoved: pager.sliderMoved(value)
                onPressedChanged: {
                    if (!pressed)
                        pager.sliderReleased(value)
                }
            }
        }

        Arrow {
            objectName: "rightArrowContainer"
            next: true
        }
    }
}
