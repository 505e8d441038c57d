/*
 * Keeps the page numbers and board icon that the skin shows, and turns taps into events. The
 * arrows only ask for a page: the stored numbers stay as they are until updatePages() brings new
 * ones. The board id is read from RoomContext at each use and not kept here.
 */
#include "strokeseditortopbar.h"

#include "gotopageevent.h"
#include "platform/ui/effect.h"
#include "room/context/roomcontext.h"
#include "room/events/gobackmenuevent.h"
#include "whiteboardoptionscomponent.h"

namespace vz {

StrokesEditorTopbar::StrokesEditorTopbar(QQuickItem *parent) : UiItem(parent) {}

StrokesEditorTopbar::~StrokesEditorTopbar() = default;

bool StrokesEditorTopbar::isHighlighting() const
{
    return m_highlight && m_highlight->isPlaying();
}

void StrokesEditorTopbar::highlightDoneButton()
{
    QQuickItem *done = partItem(QStringLiteral("doneButton"));
    if (!done)
        return;
    // A second call during a highlight stops the running effect and restores full opacity, so the
    // new one does not start from a half-faded button.
    if (m_highlight)
        m_highlight->stop();
    done->setOpacity(1);
    // Fades to 0.3 and back to 1 in 150 ms each, 300 ms in all.
    m_highlight = Effect::sequence(
        {Effect::fade(done, 0.3, HighlightHalfMs), Effect::fade(done, 1, HighlightHalfMs)}, this);
    m_highlight->playOnce();
}

QString StrokesEditorTopbar::pagerText() const
{
    return QString::number(m_currentPage) + PAGER_COUNTER_SEPARATOR + QString::number(m_totalPages);
}

void StrokesEditorTopbar::updatePages(int page, int pageCount)
{
    const auto &kinds = RoomContext::CurrentWhiteboardDocumentTypes();
    const auto kind = kinds.constFind(RoomContext::CurrentWhiteboardId());
    m_currentPage = page;
    m_totalPages = pageCount;
    // The end check must come before the dereference. A board with no known document type counts
    // as a video here, which hides the pager.
    m_isNotAVideo = kind != kinds.cend() && *kind != QLatin1String("video");
    Q_EMIT pagesChanged();
}

void StrokesEditorTopbar::updateCurrentWhiteboard()
{
    const QString icon = WhiteboardOptionsComponent::boardIcon(RoomContext::CurrentWhiteboardId());
    if (icon.isEmpty() || icon == m_icon)
        return;
    m_icon = icon;
    Q_EMIT IconCurrentWhiteboardChanged();
}

void StrokesEditorTopbar::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiItem::itemChange(change, value);
    // Looks the icon up whenever the bar becomes visible, so a board change made while it was
    // hidden shows up.
    if (change == ItemVisibleHasChanged && value.boolValue)
        updateCurrentWhiteboard();
}

void StrokesEditorTopbar::doneTapped()
{
    dispatchEvent(GoBackMenuEvent());
}

void StrokesEditorTopbar::previousPage()
{
    // On page 3 this asks for page 2; on page 1, or at the initial 0, nothing is sent.
    if (m_currentPage > 1)
        dispatchEvent(GoToPageEvent(m_currentPage - 1, RoomContext::CurrentWhiteboardId()));
}

void StrokesEditorTopbar::nextPage()
{
    if (m_currentPage < m_totalPages)
        dispatchEvent(GoToPageEvent(m_currentPage + 1, RoomContext::CurrentWhiteboardId()));
}

} // namespace vz
