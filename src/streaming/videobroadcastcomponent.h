#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"
#include "tilemaskshape.h"
#include "videomenucomponent.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;
class TileMaskShape;
class VideoMenuComponent;

// A stream tile's body: the video cut to a mask with rounded top corners, the publisher's name,
// a loading indicator, the mute icons and the microphone meter. A tap opens the tile menu over
// the video; the body turns the menu's entries into its own events (none bubbles): "muteVideo"
// and "muteAudio" (MuteStreamEvent with the stream name and the new state), "toggleCamera"
// (ToggleCameraEvent) and "openBroadcastConfig" (plain).
//
// The sender flags only change what the tile shows; the local flags (VideoMutedByClient,
// AudioMutedByClient) are what the menu toggles, and a value written here reaches an open menu.
//
// Named parts: loadingContainer (with connectingLoading), videoHolder (receives the video
// display), videoMaskHolder (holds the mask shape), iconsContainer (audioMutedIcon,
// camMutedIcon, iconMicContainer with iconMic), micFeedbackContainer (micFeedbackIcon,
// micFeedbackView), participantNameContainer (the name panel).
class VideoBroadcastComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

    VZ_OBSERVABLE(bool, VideoMutedBySender, videoMutedBySender, false)
    VZ_OBSERVABLE(bool, AudioMutedBySender, audioMutedBySender, false)
    VZ_OBSERVABLE(bool, ShowingCamera, showingCamera, true)
    VZ_OBSERVABLE(bool, ShowPublisherName, showPublisherName, true)
    VZ_OBSERVABLE(bool, ShowMicActivity, showMicActivity, false)
    VZ_OBSERVABLE(qreal, MicActivityLevel, micActivityLevel, 0)
    VZ_OBSERVABLE(bool, BroadcastMode, broadcastMode, false)
    VZ_OBSERVABLE(bool, AllowChangeCamera, allowChangeCamera, false)
    VZ_OBSERVABLE(bool, ShowConfigButton, showConfigButton, false)
    // The loading indicator shows while set.
    VZ_OBSERVABLE(bool, Loading, loading, false)
    VZ_PROPERTY_TWIN(bool, VideoMutedByClient, videoMutedByClient)
    VZ_PROPERTY_TWIN(bool, AudioMutedByClient, audioMutedByClient)

    Q_PROPERTY(QString publisherName READ publisherName NOTIFY publisherNameChanged)
    Q_PROPERTY(bool menuShown READ showingMenu NOTIFY menuChanged)
    Q_PROPERTY(QUrl iconWitheMicOn READ iconWitheMicOn CONSTANT)
    Q_PROPERTY(QUrl iconWitheMicOff READ iconWitheMicOff CONSTANT)
    Q_PROPERTY(QUrl iconMicOn READ iconMicOn CONSTANT)
    Q_PROPERTY(QUrl iconMicOff READ iconMicOff CONSTANT)
    Q_PROPERTY(QUrl iconVolumeOff READ iconVolumeOff CONSTANT)
    Q_PROPERTY(QUrl iconWebcamOff READ iconWebcamOff CONSTANT)
    Q_PROPERTY(QUrl iconLoading READ iconLoading CONSTANT)

public:
    static inline const QString EVENT_OPENBROADCASTCONFIG = QStringLiteral("openBroadcastConfig");
    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Streaming.Skins");

    explicit VideoBroadcastComponent(QQuickItem *parent = nullptr);
    ~VideoBroadcastComponent() override;

    void setStreamName(const QString &name);
    QString streamPublishedName() const { return m_streamPublishedName; }
    void setPublisherName(const QString &name);
    QString publisherName() const { return m_publisherName; }

    bool VideoMutedByClient() const { return m_videoMutedByClient; }
    void setVideoMutedByClient(const bool &muted);
    bool AudioMutedByClient() const { return m_audioMutedByClient; }
    void setAudioMutedByClient(const bool &muted);

    // Opens the tile menu (also on a tap on the body); nothing while a menu exists.
    Q_INVOKABLE void showMenu();
    // Fades the menu out and discards it at the end; nothing without a menu.
    Q_INVOKABLE void hideMenu();
    // True from the opening tap until the end of the menu's fade-out.
    bool showingMenu() const { return !m_menu.isNull(); }
    VideoMenuComponent *menu() const { return m_menu; }

    // The shape the video is cut to; rebuilt after every layout of videoHolder.
    TileMaskShape *maskShape() const { return m_maskShape; }
    QQuickItem *videoHolder() const { return m_videoHolder; }

    // Duration of fadeIn and fadeOut.
    static int fadeDuration();

    static QUrl iconWitheMicOn();
    static QUrl iconWitheMicOff();
    static QUrl iconMicOn();
    static QUrl iconMicOff();
    static QUrl iconVolumeOff();
    static QUrl iconWebcamOff();
    static QUrl iconLoading();

Q_SIGNALS:
    void VideoMutedByClientChanged();
    void AudioMutedByClientChanged();
    void publisherNameChanged();
    void menuChanged();

protected:
    void partsReady() override;

private:
    VideoMenuComponent *makeMenu();
    void menuFadedIn();
    void menuFadedOut();
    static void stopEffect(QPointer<Effect> &effect);
    Effect *fadeIn(QQuickItem *target);
    Effect *fadeOut(QQuickItem *target);
    void rebuildMask();

    QString m_streamPublishedName;
    QString m_publisherName;
    bool m_videoMutedByClient = false;
    bool m_audioMutedByClient = false;
    QPointer<VideoMenuComponent> m_menu;
    bool m_menuFadingOut = false;
    QPointer<Effect> m_menuFade;
    QPointer<Effect> m_nameFade;
    QPointer<QQuickItem> m_videoHolder;
    QPointer<QQuickItem> m_videoMaskHolder;
    QPointer<QQuickItem> m_nameContainer;
    QPointer<TileMaskShape> m_maskShape;
};

} // namespace vz
