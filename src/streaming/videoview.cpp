#include "videoview.h"

#include "platform/device/memoryhint.h"

#include <QQuickWindow>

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
    if (m_picture.isValid()) {
        m_sinkBehind = true;
        handOver();
    }
}

bool VideoView::showsOnWindow() const
{
    QQuickWindow *w = window();
    if (!w)
        return true;
    // Geometry only: a tile's skin may draw the view through an effect (a rounded mask) that
    // hides the view itself, so its visibility says nothing about what shows.
    if (width() <= 0 || height() <= 0)
        return false;
    const QRectF onScene = mapRectToScene(QRectF(0, 0, width(), height()));
    return onScene.intersects(QRectF(QPointF(0, 0), QSizeF(w->size())));
}

void VideoView::handOver()
{
    if (!m_sink || !m_sinkBehind || !showsOnWindow())
        return;
    m_sinkBehind = false;
    m_sink->setVideoFrame(m_picture);
}

void VideoView::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    disconnect(m_windowFrames);
    m_windowFrames = {};
    // A window slid back into view draws frames (its animation) before any new picture comes;
    // the first of them brings the sink up to date. Cheap when there is nothing to hand over.
    if (value.window)
        m_windowFrames =
            connect(value.window, &QQuickWindow::afterAnimating, this, &VideoView::handOver);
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
    m_sinkBehind = false;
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
    m_sinkBehind = true;
    handOver();
    if (before != picture.size())
        Q_EMIT pictureSizeChanged();
}

} // namespace vz
