// The application object's skin: the wallpapers, the join screens under the logo area (the
// link form drawn here, the name form and the room-not-available screen), the connecting
// screen, the room's container, the privacy-policy overlay and the splash screen. Which one
// shows follows currentLayout.
import QtQuick
import QtQuick.Controls.Basic as Controls
import Vantrelzym.Commons as C
import Vantrelzym.Commons.Skins
import Vantrelzym.Platform.I18n
import Vantrelzym.Shell.Skins
import Vantrelzym.Shell.App as T

T.Main {
    id: control

    readonly property string layout: control.currentLayout
    readonly property real padding: C.CommonUIStyles.BaseContainerPadding
    readonly property real spacing: C.CommonUIStyles.BaseElementSpacing
    readonly property real formWidth: Math.max(1, Math.min(width - 2 * padding, 640))
    readonly property real textSize: Math.max(9, Math.round(C.CommonUIStyles.MediumFontSize))
    readonly property bool joinScreen: layout === "ConnectionUrlForm"
                                       || layout === "DisplayNameAndTokenForm"
                                       || layout === "RoomNotAvailable"

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: C.CommonUIStyles.BlackColor
    }

    Item {
        id: wallpaperContainerDefault
        objectName: "wallpaperContainerDefault"
        anchors.fill: parent

        Image {
            id: imgWallpaperDefault
            objectName: "imgWallpaperDefault"
            anchors.fill: parent
            source: control.vantrelWallpaperDefault
            fillMode: Image.PreserveAspectCrop
        }
    }

    Item {
        id: wallpaperContainer
        objectName: "wallpaperContainer"
        anchors.fill: parent
        visible: control.wallpaperURL !== ""
        opacity: 0

        Image {
            id: imgWallpaper
            objectName: "imgWallpaper"
            anchors.fill: parent
            source: control.wallpaperURL
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            onStatusChanged: if (status === Image.Ready) control.wallpaperImageLoaded()
        }
    }

    // The join screens, one at a time under the logo area.
    Flickable {
        id: joinScreens
        objectName: "joinScreens"
        anchors.fill: parent
        visible: control.joinScreen
        contentWidth: width
        contentHeight: joinColumn.height + 2 * control.padding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: joinColumn
            y: Math.max(control.padding, (joinScreens.height - height) / 2)
            width: joinScreens.width
            spacing: control.spacing

            Item {
                id: enterRoomLogoContainer
                objectName: "enterRoomLogoContainer"
                anchors.horizontalCenter: parent.horizontalCenter
                width: control.formWidth
                height: Math.round(control.formWidth / 5)

                Image {
                    id: enterRoomVantrelLogo
                    objectName: "enterRoomVantrelLogo"
                    anchors.fill: parent
                    visible: control.vantrelLogoShown
                    source: control.vantrelLogoClass
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }

                Image {
                    id: enterRoomCustomLogo
                    objectName: "enterRoomCustomLogo"
                    anchors.fill: parent
                    visible: control.customLogoShown
                    source: control.customLogoURL
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    onStatusChanged: if (status === Image.Ready && source != "")
                                         control.customLogoImageLoaded()
                }
            }

            // The link form.
            Column {
                id: connectionUrlForm
                objectName: "connectionUrlForm"
                anchors.horizontalCenter: parent.horizontalCenter
                width: control.formWidth
                spacing: control.spacing
                visible: control.layout === "ConnectionUrlForm"

                BaseWindowControl {
                    id: linkPanel
                    objectName: "linkPanel"
                    width: parent.width
                    backgroundAlpha: 0.6

                    Column {
                        width: linkPanel.width - 2 * control.padding
                        spacing: control.spacing

                        BaseLabelControl {
                            objectName: "lblJoinTitle"
                            width: parent.width
                            text: Texts.global["connectionUrlForm.title"] ?? ""
                            color: C.CommonUIStyles.BaseLightColor
                            font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.LargeFontSize))
                            wrapMode: Text.WordWrap
                        }

                        Controls.TextField {
                            id: txtJoinRoomURL
                            objectName: "txtJoinRoomURL"
                            width: parent.width
                            text: control.joinUrlText
                            enabled: control.joinUrlEnabled
                            placeholderText: Texts.global["connectionUrlForm.placeholder"] ?? ""
                            font.pixelSize: control.textSize
                            padding: control.padding * 0.8
                            color: C.CommonUIStyles.BaseDarkColor
                            placeholderTextColor: C.CommonUIStyles.DisabledColor
                            selectByMouse: true
                            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                                              | Qt.ImhNoPredictiveText
                            background: Rectangle {
                                radius: C.CommonUIStyles.BaseContainerRadius / 2
                                color: C.CommonUIStyles.BaseLightColor
                                opacity: txtJoinRoomURL.enabled ? 1 : 0.7
                                border.width: txtJoinRoomURL.activeFocus ? 2 : 1
                                border.color: txtJoinRoomURL.activeFocus
                                              ? C.CommonUIStyles.SecondaryColor
                                              : C.CommonUIStyles.DisabledColor
                            }
                            onTextEdited: control.joinUrlText = text
                            onAccepted: control.joinUrlAccepted()
                        }

                        BaseButtonControl {
                            id: btnGoToJoinURL
                            objectName: "btnGoToJoinURL"
                            anchors.right: parent.right
                            isCallToAction: true
                            // The join flow sets the label from here on.
                            Component.onCompleted: label = Texts.global["button.connect"] ?? ""
                        }
                    }
                }

                ErrorWindowControl {
                    id: connectionErrorWindow
                    objectName: "connectionErrorWindow"
                    width: parent.width
                    opacity: 0
                    visible: opacity > 0
                }

                Item {
                    id: privacyPolicyButtonContainer
                    objectName: "privacyPolicyButtonContainer"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: privacyPolicyText.implicitWidth + 2 * control.padding
                    height: privacyPolicyText.implicitHeight + control.padding

                    BaseLabelControl {
                        id: privacyPolicyText
                        objectName: "privacyPolicyText"
                        anchors.centerIn: parent
                        text: Texts.global["privacyPolicy.title"] ?? ""
                        color: C.CommonUIStyles.BaseLightColor
                        font.pixelSize: Math.max(9, Math.round(C.CommonUIStyles.SmallFontSize))
                        font.underline: true
                    }

                    TapHandler {
                        enabled: !control.ShowingPolicy
                        onTapped: control.showPrivacyPolicy()
                    }
                }
            }

            Column {
                id: roomAvailableView
                objectName: "roomAvailableView"
                anchors.horizontalCenter: parent.horizontalCenter
                width: control.formWidth
                spacing: control.spacing
                visible: control.layout === "DisplayNameAndTokenForm"

                RoomDescriptionComponent {
                    id: roomAvailableWindow
                    objectName: "roomAvailableWindow"
                    width: parent.width
                    ownerWidth: parent.width
                    displayNameField: true
                }

                ErrorWindowControl {
                    id: displayNameAndTokenErrorWindow
                    objectName: "displayNameAndTokenErrorWindow"
                    width: parent.width
                    opacity: 0
                    visible: opacity > 0
                }
            }

            Column {
                id: roomNotAvailableView
                objectName: "roomNotAvailableView"
                anchors.horizontalCenter: parent.horizontalCenter
                width: control.formWidth
                spacing: control.spacing
                visible: control.layout === "RoomNotAvailable"

                WarningWindowControl {
                    id: roomNotAvailableErrorWindow
                    objectName: "roomNotAvailableErrorWindow"
                    width: parent.width
                    opacity: 0
                    visible: opacity > 0
                }

                RoomDescriptionComponent {
                    id: roomNotAvailableWindow
                    objectName: "roomNotAvailableWindow"
                    width: parent.width
                    ownerWidth: parent.width
                }
            }
        }
    }

    ConnectingComponent {
        id: connectingComponent
        objectName: "connectingComponent"
        anchors.centerIn: parent
        visible: control.layout === "Connecting"
    }

    // The room view is made into this container at start-up and stays for the run.
    Item {
        id: roomContainer
        objectName: "roomContainer"
        anchors.fill: parent
        visible: control.layout === "Room"
    }

    Item {
        id: privacyPolicyContainer
        objectName: "privacyPolicyContainer"
        anchors.fill: parent
        visible: control.ShowingPolicy

        Item {
            id: privacyPolicyContentContainer
            objectName: "privacyPolicyContentContainer"
            anchors.fill: parent
        }
    }

    T.SplashScreen {
        id: splashScreen
        objectName: "splashScreen"
        anchors.fill: parent
        visible: control.splashShown

        Rectangle {
            anchors.fill: parent
            color: C.CommonUIStyles.BlackColor
        }

        Image {
            objectName: "splashImage"
            anchors.fill: parent
            source: splashScreen.source
            // The scale mode "zoom": the image covers the screen, cropped to keep its aspect.
            fillMode: Image.PreserveAspectCrop
        }

        // The splash takes every touch while it shows.
        MouseArea {
            anchors.fill: parent
        }
    }
}
