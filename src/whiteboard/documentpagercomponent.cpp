/*
 * Keeps the pager's page, count, slider and counter in step, and asks for page changes by event. A
 * tap or a slider release does not change the current page here: GoToPageEvent goes out, and the
 * new page comes back through setWhiteboardInfo. The show and hide fades share m_fade, so each
 * stops the one before it.
 */
#include "documentpagercomponent.h"

#include "gotopageevent.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"

#include <cmath>

namespace vz {

DocumentPagerComponent::DocumentPagerComponent(QQuickItem *parent) : UiItem(parent)
{
    setOpacity(0);
    setVisible(false);
    // A swipe that begins on the pager's bar moves neither the columns nor the board.
    addEventListener(EVENT_GESTURESWIPE, this, [](Event &e) { e.stopImmediatePropagation(); });
}

DocumentPagerComponent::~DocumentPagerComponent() = default;

// The board id is ignored, as requestPage reads the current one when it is needed. The slider and
// counter are refreshed even when nothing changed, which undoes a drag that led nowhere.
void DocumentPagerComponent::setWhiteboardInfo(const QString &, int page, int pageCount)
{
    if (m_currentPage != page || m_totalPages != pageCount) {
        m_currentPage = page;
        m_totalPages = pageCount;
        Q_EMIT pagesChanged();
    }
    setSliderEnabled(m_totalPages > 1);
    refreshFromState();
}

void DocumentPagerComponent::toggle()
{
    // The flag changes as soon as a fade begins, so a toggle during the fade out opens the pager
    // again.
    if (m_showPager)
        hide();
    else
        show();
}

void DocumentPagerComponent::show()
{
    const auto &user = RoomContext::CurrentUser();
    // Without pages, a user or the right to write on the board, the pager stays as it is.
    if (m_totalPages <= 0 || !user || !user->IsAllowedToWriteInWhiteboard())
        return;
    // Needed again here because hide() turns the slider off; a single page leaves it off.
    setSliderEnabled(m_totalPages > 1);
    if (DeviceProperties *device = RoomContext::CurrentDeviceProperties()) {
        m_isPhone = device->IsPhone();
        m_screenWidth = device->ScreenWidth();
        Q_EMIT layoutFactsChanged();
    }
    setShowPager(true);
    refreshFromState();
    stopFade();
    // Made visible before the fade, which would otherwise run unseen.
    setVisible(true);
    m_fade = Effect::fade(this, 1, CommonUIStyles::ReallyFastAnimationDuration);
    m_fade->playOnce();
}

void DocumentPagerComponent::hide()
{
    setShowPager(false);
    setSliderEnabled(false);
    stopFade();
    m_fade = Effect::fade(this, 0, CommonUIStyles::ReallyFastAnimationDuration);
    m_fade->addEventListener(EffectEvent::EVENT_EFFECTEND, this, [this](Event &) {
        // The item is hidden only once it has faded out, and only if no show() has come in the
        // meantime.
        if (!m_showPager)
            setVisible(false);
    });
    m_fade->playOnce();
}

void DocumentPagerComponent::quickHide()
{
    // Stopped first, so a running fade cannot write the opacity again after it is set to 0.
    stopFade();
    setShowPager(false);
    setOpacity(0);
    setVisible(false);
}

void DocumentPagerComponent::previousPage()
{
    if (m_currentPage > 1)
        requestPage(m_currentPage - 1);
}

void DocumentPagerComponent::nextPage()
{
    if (m_currentPage < m_totalPages)
        requestPage(m_currentPage + 1);
}

void DocumentPagerComponent::sliderMoved(double value)
{
    // A drag changes only the counter; the page is asked for on release.
    showCounter(int(std::lround(value)));
}

// With 5 pages, a release at 7.2 rounds to 7 and is held to 5, and one at 0.3 rounds to 0 and
// becomes 1. The inner qMax keeps the upper bound from falling below 1 when there are no pages, a
// case that then returns without a request.
void DocumentPagerComponent::sliderReleased(double value)
{
    // Only whole pages from 1 to the count leave the pager, whatever the slider's bounds.
    const int page = qBound(1, int(std::lround(value)), qMax(1, m_totalPages));
    // The slider goes back to the current page first and moves on only when the board reports the
    // new one.
    refreshFromState();
    if (m_totalPages < 1 || page == m_currentPage)
        return;
    requestPage(page);
}

void DocumentPagerComponent::requestPage(int page)
{
    dispatchEvent(GoToPageEvent(page, RoomContext::CurrentWhiteboardId()));
}

void DocumentPagerComponent::setShowPager(bool shown)
{
    if (m_showPager == shown)
        return;
    m_showPager = shown;
    Q_EMIT showPagerChanged();
}

void DocumentPagerComponent::setSliderEnabled(bool enabled)
{
    if (m_sliderEnabled == enabled)
        return;
    m_sliderEnabled = enabled;
    Q_EMIT sliderEnabledChanged();
}

void DocumentPagerComponent::setSliderValue(int value)
{
    // The skin's slider moves its own value while dragged; a notice puts it back in step.
    m_sliderValue = value;
    Q_EMIT sliderValueChanged();
}

void DocumentPagerComponent::showCounter(int page)
{
    const QString text =
        QString::number(page) + PAGER_COUNTER_SEPARATOR + QString::number(m_totalPages);
    // While dragging, many values round to the same page, so the notice is sent only when the text
    // differs.
    if (m_textCounter == text)
        return;
    m_textCounter = text;
    Q_EMIT textCounterChanged();
}

void DocumentPagerComponent::refreshFromState()
{
    setSliderValue(m_currentPage);
    showCounter(m_currentPage);
}

void DocumentPagerComponent::stopFade()
{
    if (m_fade) {
        m_fade->stop();
        // Deletion waits for the event loop, so a fade can be dropped even from inside one of its
        // own handlers.
        m_fade->deleteLater();
        m_fade = nullptr;
    }
}

} // namespace vz
