// The room's menu bar: the title row (always on screen) with the microphone meter, the
// audio-participants entry, the menu title and the badges; below it the six entries beside the
// institution's logo. Menu fonts never go below 9 px.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Platform.I18n
import Vantrelzym.Room.Ui as T
import Vantrelzym.Streaming.Skins as S

T.MainMenuWindow {
    id: control

    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real rowHeight: Math.max(44, Math.round(C.CommonUIStyles.LargeFontSize * 2.2))
    readonly property real iconSize: Math.max(28, Math.round(C.CommonUIStyles.LargeFontSize * 1.9))
    readonly property real labelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallerFontSize))

    badgeShowDuration: C.CommonUIStyles.FastAnimationDuration
    badgeHideDuration: C.CommonUIStyles.FastAnimationDuration

    width: parent ? parent.width : 390
    height: titleRow.height + menuContentRow.height

    component Entry: Column {
        id: entry
        property url icon
        property string label
        property bool active: false
        width: control.iconSize * 2.3
        spacing: control.padding / 3
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.iconSize * 1.35
            height: width
            radius: width / 2
            color: entry.active ? C.CommonUIStyles.PrimaryColor : Qt.rgba(1, 1, 1, 0.12)
            Image {
                anchors.centerIn: parent
                width: control.iconSize * 0.8
                height: width
                source: entry.icon
                sourceSize: Qt.size(128, 128)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
        Text {
            width: parent.width
            text: entry.label
            color: C.CommonUIStyles.BaseLightColor
            font.pixelSize: control.labelSize
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }

    Item {
        id: menuContainer
        objectName: "menuContainer"
        anchors.fill: parent

        Rectangle {
            id: background
            objectName: "background"
            anchors.fill: parent
            color: C.CommonUIStyles.BaseDarkColor
            opacity: 0.94
        }

        Rectangle {
            id: topLine
            width: parent.width
            height: 2
            color: C.CommonUIStyles.PrimaryColor
        }

        Item {
            id: titleRow
            objectName: "titleRow"
            width: parent.width
            height: control.rowHeight

            Item {
                id: titleRowLeftColumn
                objectName: "titleRowLeftColumn"
                width: parent.width * 0.4
                height: parent.height

                Row {
                    id: notificationsLeft
                    objectName: "notificationsLeft"
                    x: control.padding
                    width: control.width
                    height: parent.height

                    Image {
                        id: micIcon
                        objectName: "micIcon"
                        visible: control.audioFeedbackShown
                        width: visible ? height * 0.8 : 0
                        height: parent.height * 0.6
                        anchors.verticalCenter: parent.verticalCenter
                        source: control.iconMic
                        sourceSize: Qt.size(128, 128)
                        fillMode: Image.PreserveAspectFit
                    }

                    S.AudioFeedbackControl {
                        id: audioFeedbackControl
                        objectName: "audioFeedbackControl"
                        visible: control.audioFeedbackShown
                        width: control.audioFeedbackShown ? notificationsLeft.width / 10 : 0
                        height: parent.height * 0.5
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    Item {
                        id: audioSubscribersContainer
                        objectName: "audioSubscribersContainer"
                        visible: control.audioSubscribersShown
                        width: control.audioSubscribersShown ? notificationsLeft.width / 10 : 0
                        height: parent.height

                        Image {
                            anchors.centerIn: parent
                            width: Math.min(parent.width, parent.height) * 0.7
                            height: width
                            source: control.iconSpeaker
                            sourceSize: Qt.size(128, 128)
                            fillMode: Image.PreserveAspectFit
                        }
                        MouseArea {
                            anchors.fill: parent
                            // Taken presses go no further: they do not toggle the menu.
                            onPressed: (mouse) => { mouse.accepted = control.audioSubscribersPressed() }
                        }
                    }
                }
            }

            Item {
                id: titleRowCenterColumn
                objectName: "titleRowCenterColumn"
                x: parent.width * 0.3
                width: parent.width * 0.4
                height: parent.height

                Column {
                    id: menuTitle
                    objectName: "menuTitle"
                    anchors.centerIn: parent

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: control.iconSize
                        height: control.iconSize / 2
                        source: control.iconGrab
                        sourceSize: Qt.size(128, 128)
                        fillMode: Image.PreserveAspectFit
                        opacity: 0.8
                    }
                    Text {
                        id: breakoutRoomName
                        objectName: "breakoutRoomName"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: control.breakoutRoomName !== "" ? control.breakoutRoomName
                                                              : (Texts.global["mainMenu.title"] ?? "")
                        color: C.CommonUIStyles.BaseLightColor
                        font.pixelSize: control.labelSize
                    }
                }
            }

            Item {
                id: titleRowRightColumn
                objectName: "titleRowRightColumn"
                x: parent.width * 0.6
                width: parent.width * 0.4
                height: parent.height

                Image {
                    id: recordingNotification
                    objectName: "recordingNotification"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: control.showRecordingNotificacion
                    width: parent.height * 0.45
                    height: width
                    source: control.iconRecording
                    sourceSize: Qt.size(128, 128)
                }

                Row {
                    id: notifications
                    objectName: "notifications"
                    anchors.right: parent.right
                    anchors.rightMargin: control.padding
                    width: control.width
                    height: parent.height
                    layoutDirection: Qt.RightToLeft
                }
            }
        }

        Row {
            id: menuContentRow
            objectName: "menuContentRow"
            y: titleRow.height
            width: parent.width
            height: iconsColumn.height + 2 * control.padding

            Item {
                id: menuContentRowIconsColumn
                objectName: "menuContentRowIconsColumn"
                width: parent.width * (control.width > 700 ? 0.75 : 1)
                height: parent.height

                Item {
                    id: menuContentContent
                    objectName: "menuContentContent"
                    anchors.fill: parent
                    anchors.margins: control.padding

                    Column {
                        id: iconsColumn
                        objectName: "iconsColumn"
                        width: parent.width

                        Flow {
                            id: icons_container
                            objectName: "icons_container"
                            width: parent.width
                            spacing: control.padding

                            Entry {
                                objectName: "mainMenuRecordingIcon"
                                icon: control.isRecording ? control.iconRecordingOn
                                      : control.isPendingRecording ? control.iconRecordingLoading
                                      : control.iconRecordingOff
                                label: Texts.global["mainMenu.recording"] ?? ""
                                active: control.isRecording
                            }
                            Entry {
                                objectName: "mainMenuConfigIcon"
                                icon: control.icoConfig
                                label: Texts.global["mainMenu.configuration"] ?? ""
                            }
                            Entry {
                                objectName: "mainMenuParticipantsIcon"
                                icon: control.icoParticipants
                                label: Texts.global["mainMenu.participants"] ?? ""
                            }
                            Entry {
                                objectName: "mainMenuRaiseHandIcon"
                                icon: control.iconRaiseHand
                                label: Texts.global["mainMenu.raiseHand"] ?? ""
                                active: control.handRaised
                            }
                            Entry {
                                objectName: "mainMenuHelpIcon"
                                icon: control.icoHelp
                                label: Texts.global["mainMenu.help"] ?? ""
                            }
                            Entry {
                                objectName: "mainMenuExitIcon"
                                icon: control.icoExit
                                label: Texts.global["mainMenu.exit"] ?? ""
                            }
                        }

                        Row {
                            id: icons_container_left
                            objectName: "icons_container_left"
                        }
                    }
                }
            }

            Item {
                id: menuContentRowLogoColumn
                objectName: "menuContentRowLogoColumn"
                visible: width > 0
                width: parent.width - menuContentRowIconsColumn.width
                height: parent.height

                Image {
                    id: imgLogo
                    objectName: "imgLogo"
                    anchors.fill: parent
                    anchors.margins: control.padding
                    source: control.logoSource
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }
        }
    }
}
