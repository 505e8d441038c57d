#pragma once

#include "shell/commons/basewindowcontrol.h"
#include "videobroadcastcomponent.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class VideoBroadcastComponent;

// A stream tile in the grid: a window holding one tile body (part broadcastComponent) for the
// window's life. The stream controller writes the setters below after the window has built its
// parts. The window's name is the stream name followed by "-Video"; the controller finds tiles
// by it.
//
// It raises (not bubbling) a new "muteVideo" / "muteAudio" MuteStreamEvent with the payload of
// its body's, and "openBroadcastConfig"; never the body's "toggleCamera": grid tiles do not
// offer the camera switch.
class VideoBroadcastWindow : public BaseWindowControl {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal MicActivityLevel READ MicActivityLevel WRITE setMicActivityLevel NOTIFY
                   MicActivityLevelChanged)
    Q_PROPERTY(qreal micActivityLevel READ MicActivityLevel WRITE setMicActivityLevel NOTIFY
                   MicActivityLevelChanged)

public:
    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Streaming.Skins");

    explicit VideoBroadcastWindow(QQuickItem *parent = nullptr);
    ~VideoBroadcastWindow() override;

    void setStreamName(const QString &name);
    QString name() const { return objectName(); }
    void setPublisherName(const QString &name);
    // The video display: put into the body's videoHolder, whose size it follows from then on.
    // The window takes it over; a display set earlier is discarded.
    void setVideoView(QQuickItem *view);
    QQuickItem *videoView() const { return m_videoView; }
    void setLoading(bool loading);
    void setAudioMutedBySender(bool muted);
    void setVideoMutedBySender(bool muted);
    void setVideoMutedByClient(bool muted);
    void setAudioMutedByClient(bool muted);
    void setBroadcastMode(bool on);
    void setShowConfigButton(bool on);
    void setShowingCamera(bool on);
    void setShowMicActivity(bool on);

    qreal MicActivityLevel() const;
    void setMicActivityLevel(qreal level);

    // Closes the body's menu.
    Q_INVOKABLE void closeMenu();

    VideoBroadcastComponent *broadcastComponent() const { return m_body; }

Q_SIGNALS:
    void MicActivityLevelChanged();

protected:
    void partsReady() override;

private:
    void followHolder();

    QPointer<VideoBroadcastComponent> m_body;
    QPointer<QQuickItem> m_videoView;
};

} // namespace vz
