// The button skin (BaseButtonSkin): a base fill in the look's colours, one more fill layer for
// "disabled", two more for "down", and one row with the label and the loading indicator.
// States, in order: "disabled" (until the button sets its state), "down", "over" (drawn exactly
// like "up"), "up". The look (callToActionLook) is fixed when the button completes.
import QtQuick
import Vantrelzym.Commons as T

T.BaseButtonControl {
    id: control

    readonly property bool cta: control.callToActionLook
    readonly property real labelSize: control.FontSize > 0 ? control.FontSize
                                                           : T.CommonUIStyles.MediumFontSize
    readonly property real padding: T.CommonUIStyles.BaseContainerPadding
    readonly property real cornerRadius: T.CommonUIStyles.BaseContainerRadius / 2

    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + padding

    Rectangle {
        id: baseFill
        objectName: "baseFill"
        anchors.fill: parent
        radius: control.cornerRadius
        border.width: 1
        border.color: control.cta ? T.CommonUIStyles.ButtonCtaStrokeColor
                                  : T.CommonUIStyles.ButtonDefaultStrokeColor
        gradient: Gradient {
            GradientStop {
                position: 0
                color: control.cta ? T.CommonUIStyles.ButtonCtaGradientUpColor
                                   : T.CommonUIStyles.ButtonDefaultGradientUpColor
            }
            GradientStop {
                position: 1
                color: control.cta ? T.CommonUIStyles.ButtonCtaGradientDownColor
                                   : T.CommonUIStyles.ButtonDefaultGradientDownColor
            }
        }
    }

    Rectangle {
        id: disabledFill
        objectName: "disabledFill"
        anchors.fill: parent
        visible: false
        radius: control.cornerRadius
        border.width: 1
        border.color: control.cta ? T.CommonUIStyles.ButtonCtaDisabledStrokeColor
                                  : T.CommonUIStyles.ButtonDefaultDisabledStrokeColor
        gradient: Gradient {
            GradientStop {
                position: 0
                color: control.cta ? T.CommonUIStyles.ButtonCtaDisabledGradientUpColor
                                   : T.CommonUIStyles.ButtonDefaultDisabledGradientUpColor
            }
            GradientStop {
                position: 1
                color: control.cta ? T.CommonUIStyles.ButtonCtaDisabledGradientDownColor
                                   : T.CommonUIStyles.ButtonDefaultDisabledGradientDownColor
            }
        }
    }

    Rectangle {
        id: downFill
        objectName: "downFill"
        anchors.fill: parent
        visible: false
        radius: control.cornerRadius
        border.width: 1
        border.color: control.cta ? T.CommonUIStyles.ButtonCtaDownStrokeColor
                                  : T.CommonUIStyles.ButtonDefaultDownStrokeColor
        gradient: Gradient {
            GradientStop {
                position: 0
                color: control.cta ? T.CommonUIStyles.ButtonCtaDownGradientUpColor
                                   : T.CommonUIStyles.ButtonDefaultDownGradientUpColor
            }
            GradientStop {
                position: 1
                color: control.cta ? T.CommonUIStyles.ButtonCtaDownGradientDownColor
                                   : T.CommonUIStyles.ButtonDefaultDownGradientDownColor
            }
        }
    }

    // The pressed-in shade along the top edge.
    Rectangle {
        id: downShade
        objectName: "downShade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 1
        height: parent.height / 4
        visible: false
        radius: control.cornerRadius
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0.2)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0)
            }
        }
    }

    Row {
        id: row
        objectName: "row"
        anchors.centerIn: parent
        spacing: T.CommonUIStyles.BaseElementSpacing / 2

        BaseLabelControl {
            id: labelDisplay
            objectName: "labelDisplay"
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            font.pixelSize: Math.max(1, Math.round(control.labelSize))
            color: control.cta ? T.CommonUIStyles.ButtonCtaTextColor
                               : T.CommonUIStyles.ButtonDefaultTextColor
        }

        Image {
            id: loadingIndicator
            objectName: "loadingIndicator"
            anchors.verticalCenter: parent.verticalCenter
            visible: control.loadingLook
            source: T.CommonUIStyles.iconLoading
            height: Math.max(1, labelDisplay.height)
            width: height
            fillMode: Image.PreserveAspectFit
            smooth: true

            NumberAnimation on rotation {
                from: 0
                to: 360
                duration: T.CommonUIStyles.ReallySlowAnimationDuration
                loops: Animation.Infinite
                running: loadingIndicator.visible
            }
        }
    }

    states: [
        State {
            name: "disabled"
            when: control.skinState === "disabled"
            PropertyChanges {
                target: disabledFill
                visible: true
            }
            PropertyChanges {
                target: labelDisplay
                color: control.cta ? T.CommonUIStyles.ButtonCtaDisabledTextColor
                                   : T.CommonUIStyles.ButtonDefaultDisabledTextColor
            }
        },
        State {
            name: "down"
            when: control.skinState === "down"
            PropertyChanges {
                target: downFill
                visible: true
            }
            PropertyChanges {
                target: downShade
                visible: true
            }
            PropertyChanges {
                target: labelDisplay
                color: control.cta ? T.CommonUIStyles.ButtonCtaDownTextColor
                                   : T.CommonUIStyles.ButtonDefaultDownTextColor
            }
        },
        State {
            name: "over"
            when: control.skinState === "over"
        },
        State {
            name: "up"
            when: control.skinState === "up"
        }
    ]
}
