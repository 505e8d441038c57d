/*
 * Sizes the holder and picture, fitted or native, and follows a resize until it settles. m_fit
 * names the mode the next adjustVideoSize() will apply, not the one on show. The first width
 * change opens a resize watch: a repeating check waits for two equal holder sizes, then a one-shot
 * confirms that the size held before the end is announced.
 */
#include "sizedvideoitem.h"

#include "platform/time/timer.h"
#include "videoresizeevents.h"

#include <algorithm>

namespace vz {

SizedVideoItem::SizedVideoItem(QQuickItem *parent)
    : UiItem(parent), m_checks(new Timer(WATCH_CHECK_MS, true, this)),
      m_confirm(new Timer(WATCH_CONFIRM_MS, false, this))
{
    connect(m_checks, &Timer::timeout, this, &SizedVideoItem::checkSize);
    connect(m_confirm, &Timer::timeout, this, &SizedVideoItem::confirmSize);
}

SizedVideoItem::~SizedVideoItem()
{
    Timer::cancel(m_fixScroll);
}

QQuickItem *SizedVideoItem::holder() const
{
    return partItem(QStringLiteral("videoHolder"));
}

void SizedVideoItem::adjustVideoSize()
{
    if (m_fit) {
        // With no known picture size the item's own size stands in, which gives scale 1.
        if (m_native.width() <= 0 || m_native.height() <= 0)
            m_native = QSizeF(width(), height());
        // Only sizes above 0 divide; an empty item or picture keeps the scale at 1.
        if (m_native.width() > 0 && m_native.height() > 0)
            m_scale = std::min(width() / m_native.width(), height() / m_native.height());
        else
            m_scale = 1;
        setHolder(m_native * m_scale);
        setPolicy(POLICY_ON);
        // The scroll area recomputes its range once the bars were forced on for a moment.
        Timer::cancel(m_fixScroll);
        m_fixScroll = Timer::callLater(FIX_SCROLL_MS, this, [this] {
            m_fixScroll = 0;
            setPolicy(POLICY_AUTO);
        });
    } else {
        const QSizeF reported = reportedPictureSize();
        if (reported.width() > 0 && reported.height() > 0)
            m_native = reported;
        // The holder at the native size is scale 1, whether or not the picture reported one.
        m_scale = 1;
        setHolder(m_native);
    }
    // Worked out before the event goes out, so a handler that changes the mode does not alter
    // which one comes next.
    const bool nextFit = !m_fit;
    dispatchEvent(NotifyVideoResized(m_holder.width(), m_holder.height()));
    setFitToScreen(nextFit);
}

void SizedVideoItem::setFitToScreen(bool fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    Q_EMIT fitToScreenChanged();
}

void SizedVideoItem::startWidthWatch()
{
    if (!m_widthWatch)
        m_widthWatch =
            connect(this, &QQuickItem::widthChanged, this, &SizedVideoItem::onWidthChanged);
}

void SizedVideoItem::endWidthWatch()
{
    disconnect(m_widthWatch);
    m_widthWatch = {};
    m_checks->stop();
    m_confirm->stop();
    m_watching = false;
    Timer::cancel(m_fixScroll);
    m_fixScroll = 0;
}

void SizedVideoItem::onWidthChanged()
{
    // The sizing below switches the mode again: a width change re-applies the mode applied
    // last.
    setFitToScreen(!m_fit);
    if (!m_watching) {
        m_watching = true;
        // Taken before the sizing, so the first check compares against the old holder size.
        m_remembered = m_holder;
        m_checks->start();
        dispatchEvent(NotifyVideoBeganResize());
    }
    adjustVideoSize();
}

void SizedVideoItem::checkSize()
{
    if (m_holder == m_remembered) {
        m_checks->stop();
        m_confirm->start();
    } else {
        m_remembered = m_holder;
    }
}

void SizedVideoItem::confirmSize()
{
    // A size that changed during the 250 ms wait sends the watch back to the 50 ms checks.
    // m_watching stays true, so no second begin event is raised.
    if (m_holder != m_remembered) {
        m_remembered = m_holder;
        m_checks->start();
        return;
    }
    m_watching = false;
    dispatchEvent(NotifyVideoEndedResize());
}

void SizedVideoItem::setHolder(QSizeF size)
{
    // The picture and skin holder get the size even when it is unchanged, as either may have been
    // replaced since; only the signal depends on a change.
    if (m_picture) {
        m_picture->setSize(size);
    }
    if (QQuickItem *h = holder())
        h->setSize(size);
    if (m_holder == size)
        return;
    m_holder = size;
    Q_EMIT holderSizeChanged();
}

void SizedVideoItem::setPolicy(const QString &policy)
{
    if (m_policy == policy)
        return;
    m_policy = policy;
    Q_EMIT policiesChanged();
}

} // namespace vz
