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
//
// A picture goes to the sink only while the view shows on its window: a tile in a window slid
// out of view (the phone's columns) would otherwise make the whole scene draw again at the
// stream's frame rate. The view keeps the newest picture and hands it over at the first frame
// the window draws with the view back on it.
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

    // Whether the view lies inside its window's area (true without a window, where nothing
    // draws and the sink is only read).
    bool showsOnWindow() const;

public Q_SLOTS:
    void showPicture(const QVideoFrame &picture);

Q_SIGNALS:
    void pictureSizeChanged();

protected:
    void partsReady() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void detach();
    void handOver();

    QPointer<media::MediaPlayer> m_player;
    QPointer<Camera> m_camera;
    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_feed;
    QMetaObject::Connection m_windowFrames;
    QVideoFrame m_picture;
    // The sink is behind m_picture (a picture arrived while the view was off its window).
    bool m_sinkBehind = false;
    int m_shown = 0;
};

} // namespace vz
