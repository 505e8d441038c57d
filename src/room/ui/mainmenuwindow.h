#pragma once

#include "menubadge.h"
#include "room/windows/baselayoutwindow.h"
#include "tooltipcontrol.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Microphone;
class Timer;

// The room's menu bar at the bottom of the screen. Collapsed, only its title row shows; the
// room UI controller slides it. It carries the six entries, the institution's logo, the
// microphone level meter, the audio-participants entry with its tooltip, the chat and document
// badges and the recording dot. Invisible until initializeMenu() runs.
//
// Named parts (declared by the skin): titleRow, titleRowLeftColumn, titleRowCenterColumn,
// titleRowRightColumn, menuTitle, menuContentRow, menuContentRowIconsColumn,
// menuContentRowLogoColumn, menuContainer, menuContentContent, iconsColumn, icons_container,
// icons_container_left, the entries mainMenuRecordingIcon, mainMenuExitIcon, mainMenuHelpIcon,
// mainMenuConfigIcon, mainMenuParticipantsIcon, mainMenuRaiseHandIcon, imgLogo,
// breakoutRoomName, notifications, notificationsLeft, recordingNotification, micIcon,
// audioFeedbackControl, audioSubscribersContainer.
//
// Raises "showAudioSubscribersWindow" (plain, not bubbling) when the audio-participants entry
// is pressed; the skin reports that press through audioSubscribersPressed() and accepts it, so
// it does not reach the window's own press handling.
class MainMenuWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showRecordingNotificacion READ showRecordingNotificacion NOTIFY
                   showRecordingNotificacionChanged)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY logoSourceChanged)
    // The meter and the audio-participants entry: shown (one tenth of their row wide) or
    // hidden (no width); the skin binds both.
    Q_PROPERTY(bool audioFeedbackShown READ audioFeedbackShown NOTIFY audioFeedbackShownChanged)
    Q_PROPERTY(
        bool audioSubscribersShown READ audioSubscribersShown NOTIFY audioSubscribersShownChanged)
    // The room state the entries and labels show.
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY roomStateChanged)
    Q_PROPERTY(bool isPendingRecording READ isPendingRecording NOTIFY roomStateChanged)
    Q_PROPERTY(bool handRaised READ handRaised NOTIFY roomStateChanged)
    Q_PROPERTY(QString breakoutRoomName READ breakoutRoomName NOTIFY roomStateChanged)
    // Durations of the badge animations showElementAnimation and hideElementAnimation.
    Q_PROPERTY(int badgeShowDuration MEMBER m_badgeShowDuration NOTIFY badgeDurationsChanged)
    Q_PROPERTY(int badgeHideDuration MEMBER m_badgeHideDuration NOTIFY badgeDurationsChanged)

    Q_PROPERTY(QUrl iconMic READ iconMic CONSTANT)
    Q_PROPERTY(QUrl iconSpeaker READ iconSpeaker CONSTANT)
    Q_PROPERTY(QUrl iconGrab READ iconGrab CONSTANT)
    Q_PROPERTY(QUrl iconRecordingOff READ iconRecordingOff CONSTANT)
    Q_PROPERTY(QUrl iconRecordingOn READ iconRecordingOn CONSTANT)
    Q_PROPERTY(QUrl iconRecording READ iconRecording CONSTANT)
    Q_PROPERTY(QUrl iconRecordingLoading READ iconRecordingLoading CONSTANT)
    Q_PROPERTY(QUrl iconRaiseHand READ iconRaiseHand CONSTANT)
    Q_PROPERTY(QUrl iconChat READ iconChat CONSTANT)
    Q_PROPERTY(QUrl iconDocument READ iconDocument CONSTANT)
    Q_PROPERTY(QUrl icoHelp READ icoHelp CONSTANT)
    Q_PROPERTY(QUrl icoConfig READ icoConfig CONSTANT)
    Q_PROPERTY(QUrl icoExit READ icoExit CONSTANT)
    Q_PROPERTY(QUrl icoParticipants READ icoParticipants CONSTANT)

public:
    static inline const QString EVENT_SHOWAUDIOSUBSCRIBERSWINDOW =
        QStringLiteral("showAudioSubscribersWindow");
    static constexpr int MicFeedbackIntervalMs = 50;
    // Where the skins module sits in the resources; badges are made from its MenuBadge.
    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Room.Skins");

    explicit MainMenuWindow(QQuickItem *parent = nullptr);
    ~MainMenuWindow() override;

    Q_INVOKABLE void initializeMenu(qreal screenHeight);
    // Where the closed menu sits on a screen this high: only its title row shows.
    qreal closedY(qreal screenHeight) const;
    Q_INVOKABLE void setLogo(const QString &address);

    Q_INVOKABLE void showAudioFeedback();
    Q_INVOKABLE void hideAudioFeedback();
    Q_INVOKABLE void addAudioSubscribersToMenu();
    Q_INVOKABLE void hideAudioSubscribersFromMenu();

    Q_INVOKABLE bool existsChatNotification() const { return !m_chat.badge.isNull(); }
    Q_INVOKABLE void showNewChatMessageAnimation();
    Q_INVOKABLE void hideNewChatMessageAnimation();
    Q_INVOKABLE bool existsDocumentNotification() const { return !m_document.badge.isNull(); }
    Q_INVOKABLE void showNewDocumentAnimation();
    Q_INVOKABLE void hideNewDocumentAnimation();

    Q_INVOKABLE void showRecordingNotification();
    Q_INVOKABLE void hideRecordingNotification();

    // A press on the audio-participants entry (from the skin). Answers whether the press was
    // taken: it is once the entry has been added to the menu.
    Q_INVOKABLE bool audioSubscribersPressed();

    bool showRecordingNotificacion() const { return m_showRecordingNotificacion; }
    QUrl logoSource() const { return m_logoSource; }
    bool audioFeedbackShown() const { return m_audioFeedbackShown; }
    bool audioSubscribersShown() const { return m_audioSubscribersShown; }
    TooltipControl *audioSubscribersTooltip() const { return m_audioSubscribersTooltip; }
    MenuBadge *chatNotification() const { return m_chat.badge; }
    MenuBadge *documentNotification() const { return m_document.badge; }
    bool isMicFeedbackRunning() const;
    static bool isRecording();
    static bool isPendingRecording();
    static bool handRaised();
    static QString breakoutRoomName();

    static QUrl iconMic() { return icon("mic"); }
    static QUrl iconSpeaker() { return icon("speaker"); }
    static QUrl iconGrab() { return icon("grab"); }
    static QUrl iconRecordingOff() { return icon("recording_off"); }
    static QUrl iconRecordingOn() { return icon("recording_on"); }
    static QUrl iconRecording() { return icon("recording_dot"); }
    static QUrl iconRecordingLoading() { return icon("recording_loading"); }
    static QUrl iconRaiseHand() { return icon("raise_hand"); }
    static QUrl iconChat() { return icon("badge_chat"); }
    static QUrl iconDocument() { return icon("badge_document"); }
    static QUrl icoHelp() { return icon("help"); }
    static QUrl icoConfig() { return icon("config"); }
    static QUrl icoExit() { return icon("exit"); }
    static QUrl icoParticipants() { return icon("participants"); }

Q_SIGNALS:
    void showRecordingNotificacionChanged();
    void logoSourceChanged();
    void audioFeedbackShownChanged();
    void audioSubscribersShownChanged();
    void badgeDurationsChanged();
    void roomStateChanged();

private:
    struct Badge {
        QPointer<MenuBadge> badge;
        bool hiding = false;
    };

    static QUrl icon(const char *name);
    void showBadge(Badge &slot, const QUrl &image);
    void hideBadge(Badge &slot);
    MenuBadge *makeBadge(const QUrl &image, QQuickItem *row);
    TooltipControl *makeTooltip(QQuickItem *target, const QString &text);
    void dropTooltip();
    void stopMicFeedback();
    void setAudioFeedbackShown(bool shown);
    void setAudioSubscribersShown(bool shown);

    bool m_showRecordingNotificacion = false;
    QUrl m_logoSource;
    bool m_audioFeedbackShown = false;
    bool m_audioSubscribersShown = false;
    bool m_audioSubscribersPressHandler = false;
    int m_badgeShowDuration = 200;
    int m_badgeHideDuration = 200;
    QPointer<TooltipControl> m_audioSubscribersTooltip;
    Timer *m_micFeedbackTimer = nullptr;
    QPointer<Microphone> m_meterMic;
    Badge m_chat;
    Badge m_document;
};

} // namespace vz
