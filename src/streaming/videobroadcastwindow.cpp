/*
 * Wraps one tile body and acts as its go-between. Setters pass values down to the body, while its
 * mute and configuration events and its level changes come back up as the window's own. The body
 * is found or created in partsReady(), so a value passed to a forwarding setter before that is
 * dropped. The video display is handled here directly: the window owns it and keeps it the size of
 * the item it is drawn in.
 */
#include "videobroadcastwindow.h"

#include "mutestreamevent.h"
#include "streamingcontroller.h"
#include "videobroadcastcomponent.h"

namespace vz {

VideoBroadcastWindow::VideoBroadcastWindow(QQuickItem *parent) : BaseWindowControl(parent) {}

VideoBroadcastWindow::~VideoBroadcastWindow() = default;

void VideoBroadcastWindow::partsReady()
{
    BaseWindowControl::partsReady();
    m_body = partAs<VideoBroadcastComponent>(QStringLiteral("broadcastComponent"));
    if (!m_body) {
        // A window made without a skin still gets its body, filling it.
        m_body = new VideoBroadcastComponent(this);
        // Name and size are set before completeBare(), so the body already has both when it
        // completes.
        m_body->setObjectName(QStringLiteral("broadcastComponent"));
        m_body->setSize(size());
        // The body is the context object, so both connections end with it.
        connect(this, &QQuickItem::widthChanged, m_body, [this] { m_body->setWidth(width()); });
        connect(this, &QQuickItem::heightChanged, m_body, [this] { m_body->setHeight(height()); });
        m_body->completeBare();
    }
    // The window stores no level of its own; its getter reads the body, so the body's change
    // signal can serve as the window's.
    connect(m_body, &VideoBroadcastComponent::MicActivityLevelChanged, this,
            &VideoBroadcastWindow::MicActivityLevelChanged);
    for (const QString &type :
         {MuteStreamEvent::EVENT_MUTEVIDEO, MuteStreamEvent::EVENT_MUTEAUDIO}) {
        // Listeners receive a plain Event, so the cast is needed to reach the stream name and mute
        // state. An event of another class is not passed on.
        m_body->addEventListener(type, this, [this](Event &e) {
            const auto *mute = dynamic_cast<const MuteStreamEvent *>(&e);
            if (mute)
                dispatchEvent(MuteStreamEvent(mute->type(), mute->StreamName(), mute->Muted()));
        });
    }
    m_body->addEventListener(
        VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG, this,
        [this](Event &) { dispatchEvent(VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG); });
}

void VideoBroadcastWindow::setStreamName(const QString &name)
{
    // The window is renamed even while there is no body: "cam1" becomes "cam1-Video".
    setObjectName(name + StreamingController::VIDEONAMESUFIX);
    if (m_body)
        m_body->setStreamName(name);
}

void VideoBroadcastWindow::setPublisherName(const QString &name)
{
    if (m_body)
        m_body->setPublisherName(name);
}

void VideoBroadcastWindow::setVideoView(QQuickItem *view)
{
    // Setting the current view again must stop here, or the block below would schedule that same
    // view for deletion.
    if (m_videoView == view)
        return;
    if (m_videoView) {
        m_videoView->setParentItem(nullptr);
        // deleteLater() keeps the old display alive until control returns to the event loop, so
        // code still running on it can finish.
        m_videoView->deleteLater();
    }
    m_videoView = view;
    QQuickItem *holder = m_body ? m_body->videoHolder() : nullptr;
    if (!view)
        return;
    // The QObject parent decides ownership and the parent item decides where the view is drawn;
    // here the first is the window, the second normally the body's holder.
    view->setParent(this);
    view->setParentItem(holder ? holder : static_cast<QQuickItem *>(m_body));
    view->setPosition(QPointF(0, 0));
    // Sizes the view once now, because the signals connected below report only later changes.
    followHolder();
    QQuickItem *host = view->parentItem();
    if (host) {
        // With the view as context, these connections end when a replaced view is destroyed.
        connect(host, &QQuickItem::widthChanged, view, [this] { followHolder(); });
        connect(host, &QQuickItem::heightChanged, view, [this] { followHolder(); });
    }
}

void VideoBroadcastWindow::followHolder()
{
    if (m_videoView && m_videoView->parentItem())
        m_videoView->setSize(m_videoView->parentItem()->size());
}

void VideoBroadcastWindow::setLoading(bool loading)
{
    if (m_body)
        m_body->setLoading(loading);
}

// Each use defines one setter that hands its value to the body and does nothing without one.
#define VZ_TILE_FORWARD(Name)                                                                      \
    void VideoBroadcastWindow::set##Name(bool value)                                               \
    {                                                                                              \
        if (m_body)                                                                                \
            m_body->set##Name(value);                                                              \
    }
VZ_TILE_FORWARD(AudioMutedBySender)
VZ_TILE_FORWARD(VideoMutedBySender)
VZ_TILE_FORWARD(VideoMutedByClient)
VZ_TILE_FORWARD(AudioMutedByClient)
VZ_TILE_FORWARD(BroadcastMode)
VZ_TILE_FORWARD(ShowConfigButton)
VZ_TILE_FORWARD(ShowingCamera)
VZ_TILE_FORWARD(ShowMicActivity)
#undef VZ_TILE_FORWARD

qreal VideoBroadcastWindow::MicActivityLevel() const
{
    return m_body ? m_body->MicActivityLevel() : 0;
}

void VideoBroadcastWindow::setMicActivityLevel(qreal level)
{
    if (m_body)
        m_body->setMicActivityLevel(level);
}

void VideoBroadcastWindow::closeMenu()
{
    if (m_body)
        m_body->hideMenu();
}

} // namespace vz
