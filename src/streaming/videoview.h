#pragma once

#include "camera.h"
#include "platform/media/mediaplayer.h"
#include "platform/ui/uiitem.h"

#include <QMetaObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

namespace vz {

// Shows one picture source: a play stream's player, a camera's local preview (held open while
// shown), or any feeder that calls showPicture() (the shared-video player). Its skin
// (VideoView.qml) declares the "videoOutput" part, a VideoOutput drawn with smoothing; the
// view hands each picture to that part's video sink. The last picture stays until another
// source replaces it or clear() is called.
class VideoView : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureSizeChanged)
public:
    explicit VideoView(QQuickItem *parent = nullptr);
    ~VideoView() override;

    void setPlayer(media::MediaPlayer *player);
    media::MediaPlayer *player() const { return m_player; }
    void setCamera(Camera *camera);
    Camera *camera() const { return m_camera; }
    // Drops the source and the picture shown.
    void clear();

    QSize pictureSize() const { return m_picture.size(); }
    bool hasPicture() const { return m_picture.isValid(); }
    const QVideoFrame &picture() const { return m_picture; }
    int picturesShown() const { return m_shown; }

    // The sink of the skin's video output; nullptr before the skin is complete or without it.
    QVideoSink *videoSink() const { return m_sink; }

public Q_SLOTS:
    void showPicture(const QVideoFrame &picture);

Q_SIGNALS:
    void pictureSizeChanged();

protected:
    void partsReady() override;

private:
    void detach();

    QPointer<media::MediaPlayer> m_player;
    QPointer<Camera> m_camera;
    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_feed;
    QVideoFrame m_picture;
    int m_shown = 0;
};

} // namespace vz
