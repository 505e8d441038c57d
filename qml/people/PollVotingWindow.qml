// The poll voting window: a dimmed full-screen block-out under a box with the title bar and its
// close control, the question, the countdown of a poll with a time limit, one row per option,
// the error line of a refused vote and OK. Question and options are plain text: they come from
// the poll's author.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n
import Vantrelzym.People as T

T.PollVotingWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))

    Rectangle {
        objectName: "modalBlockOut"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
        opacity: 0.5
        // The block-out takes every touch meant for the room below it.
        MouseArea {
            anchors.fill: parent
            preventStealing: true
        }
    }

    Rectangle {
        id: box
        objectName: "votingBox"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * control.padding, Math.max(320, parent.width * 0.6))
        height: Math.min(parent.height - 4 * control.padding, content.implicitHeight)
        color: C.CommonUIStyles.BaseLightColor
        radius: C.CommonUIStyles.BaseContainerRadius
        border.color: C.CommonUIStyles.BaseLineSeparatorColor
        clip: true

        Column {
            id: content
            width: parent.width
            spacing: control.padding
            bottomPadding: control.padding * 2

            Rectangle {
                id: titleBar
                objectName: "titleBar"
                width: parent.width
                height: titleText.implicitHeight + 2 * control.padding
                color: C.CommonUIStyles.SecondaryColor
                radius: C.CommonUIStyles.BaseContainerRadius

                Text {
                    id: titleText
                    anchors.centerIn: parent
                    text: Texts.global["polls.title"] ?? ""
                    color: C.CommonUIStyles.BaseLightColor
                    font.pixelSize: control.textSize
                    font.bold: true
                }

                Item {
                    id: closeContainer
                    objectName: "closeContainer"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.height
                    height: parent.height
                    Text {
                        anchors.centerIn: parent
                        text: "\u2715"
                        color: C.CommonUIStyles.BaseLightColor
                        font.pixelSize: control.textSize
                    }
                    TapHandler {
                        onTapped: control.handleCloseList()
                    }
                }
            }

            Text {
                id: questionText
                objectName: "questionText"
                x: control.padding * 2
                width: parent.width - 4 * control.padding
                text: control.Question
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: C.CommonUIStyles.BaseDarkColor
                font.pixelSize: control.textSize
                font.bold: true
            }

            Text {
                id: timeLeftText
                objectName: "timeLeftText"
                x: control.padding * 2
                width: parent.width - 4 * control.padding
                visible: control.HasDuration
                text: (Texts.global["polls.timeLeft.label"] ?? "") + " " + control.TimeLeft
                color: C.CommonUIStyles.BaseHighlightColor
                font.pixelSize: control.textSize
            }

            ListView {
                id: optionsList
                objectName: "optionsList"
                width: parent.width
                height: Math.min(contentHeight, control.height * 0.5)
                clip: true
                interactive: contentHeight > height
                model: control.options
                delegate: PollOptionItemRenderer {
                    required property int index
                    required property var modelData
                    width: optionsList.width
                    description: modelData.Description
                    selected: index === control.OptionSelectedIndex
                    TapHandler {
                        onTapped: control.handleOptionSelected(index)
                    }
                }
            }

            Rectangle {
                id: errorMessage
                objectName: "errorMessage"
                x: control.padding * 2
                width: parent.width - 4 * control.padding
                height: control.ShowingError ? errorText.implicitHeight + 2 * control.padding : 0
                visible: control.ShowingError
                opacity: 0
                color: C.CommonUIStyles.ErrorBackgroundColor
                radius: C.CommonUIStyles.BaseContainerRadius

                Text {
                    id: errorText
                    objectName: "errorText"
                    anchors.centerIn: parent
                    width: parent.width - 2 * control.padding
                    text: Texts.global["polls.voteError.message"] ?? ""
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: C.CommonUIStyles.ErrorTextColor
                    font.pixelSize: control.textSize
                }
            }

            BaseButtonControl {
                id: okButton
                objectName: "okButton"
                anchors.horizontalCenter: parent.horizontalCenter
                isCallToAction: true
                label: Texts.global["polls.vote.button"] ?? ""
                isLoading: control.SendingVote
                enabled: control.OptionSelectedIndex >= 0 && !control.SendingVote
                         && !control.SentVote
                onClicked: control.handleSendingPollChoice()
            }
        }
    }
}
