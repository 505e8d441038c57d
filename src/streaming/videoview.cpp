#include "videoview.h"

#include "platform/device/memoryhint.h"

namespace vz {

VideoView::VideoView(QQuickItem *parent) : UiItem(parent) {}

VideoView::~VideoView()
{
    detach();
}

void VideoView::partsReady()
{
    UiItem::partsReady();
    if (QObject *output = part(QStringLiteral("videoOutput")))
        m_sink = output->property("videoSink").value<QVideoSink *>();
    if (m_sink && m_picture.isValid())
        m_sink->setVideoFrame(m_picture);
}

void VideoView::detach()
{
    disconnect(m_feed);
    m_feed = {};
    if (m_camera)
        m_camera->release(this);
    m_camera = nullptr;
    m_player = nullptr;
}

void VideoView::setPlayer(media::MediaPlayer *player)
{
    if (m_player == player && player)
        return;
    detach();
    m_player = player;
    if (!player)
        return;
    m_feed = connect(player, &media::MediaPlayer::pictureShown, this, &VideoView::showPicture);
    if (player->currentPicture().isValid())
        showPicture(player->currentPicture());
}

void VideoView::setCamera(Camera *camera)
{
    if (m_camera == camera && camera)
        return;
    detach();
    m_camera = camera;
    if (!camera)
        return;
    camera->hold(this);
    if (media::VideoCapture *capture = camera->capture()) {
        m_feed = connect(capture, &media::VideoCapture::pictureCaptured, this,
                         [this](const QVideoFrame &picture) { showPicture(picture); });
        if (capture->lastPicture().isValid())
            showPicture(capture->lastPicture());
    }
}

void VideoView::clear()
{
    detach();
    const bool had = m_picture.isValid();
    m_picture = {};
    if (m_sink)
        m_sink->setVideoFrame({});
    if (had) {
        Q_EMIT pictureSizeChanged();
        hintMemoryReclaim();
    }
}

void VideoView::showPicture(const QVideoFrame &picture)
{
    if (!picture.isValid())
        return;
    const QSize before = m_picture.size();
    m_picture = picture;
    ++m_shown;
    if (m_sink)
        m_sink->setVideoFrame(picture);
    if (before != picture.size())
        Q_EMIT pictureSizeChanged();
}

} // namespace vz
