/*
 * Holds the library's rows, selection and refresh state, and sends the user's requests out from
 * the overlay. updateDocumentsList copies the room's documents into maps, which the row methods
 * then look up by index. Events from row items are stopped and raised again by listenToRows. A
 * refresh lasts from refresh() until refreshCompleted, which the wait timer also calls.
 */
#include "documentlistwindow.h"

#include "documentlibraryevents.h"
#include "documentlistitemrenderer.h"
#include "gateway/entities/documentdto.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "room/components/backtopbarcomponent.h"
#include "room/context/roomcontext.h"
#include "room/events/gobackmenuevent.h"

#include <cmath>

namespace vz {

DocumentListWindow::DocumentListWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent), m_refreshWait(new Timer(RefreshWaitMs, false, this))
{
    // The timeout uses the same method as a real answer, so both endings leave the same state.
    connect(m_refreshWait, &Timer::timeout, this, &DocumentListWindow::refreshCompleted);
    connect(&RoomContext::Instance(), &RoomContext::ShowDocumentsListChanged, this,
            &DocumentListWindow::followFlag);
    // Subscribed before any controller hears the overlay, so a row's own event never reaches
    // them: they hear only the fresh copy raised from here.
    listenToRows();
    followFlag();
}

DocumentListWindow::~DocumentListWindow() = default;

void DocumentListWindow::partsReady()
{
    OverlayBaseComponent::partsReady();
    if (auto *bar = partAs<BackTopbarComponent>(QStringLiteral("goBackMenu"))) {
        bar->addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, this, [this](Event &e) {
            e.stopImmediatePropagation();
            // Cleared before the event goes out, so the library has no row selected when it is
            // next opened.
            setSelectedIndex(-1);
            dispatchEvent(GoBackMenuEvent());
        });
    }
    followFlag();
}

void DocumentListWindow::followFlag()
{
    const bool shown = RoomContext::ShowDocumentsList();
    if (!shown)
        setSelectedIndex(-1);
    setVisible(shown);
}

void DocumentListWindow::listenToRows()
{
    // Only events from inside (the rows) are relayed; the overlay's own copies pass on.
    const auto fromRow = [this](Event &e) {
        // Dispatching the copy calls this same listener again, now with the overlay as target.
        // This test lets the copy pass; without it the relay would stop and raise its own events
        // without end.
        if (e.target() == static_cast<EventDispatcher *>(this))
            return false;
        e.stopImmediatePropagation();
        setSelectedIndex(-1);
        return true;
    };
    on<LoadDocumentToWhiteboardEvent>(LoadDocumentToWhiteboardEvent::EVENT_LOADDOCUMENTTOWHITEBOARD,
                                      this, [this, fromRow](LoadDocumentToWhiteboardEvent &e) {
                                          if (fromRow(e))
                                              dispatchEvent(
                                                  LoadDocumentToWhiteboardEvent(e.DocumentKey()));
                                      });
    on<LoadVideoToWhiteboardEvent>(
        LoadVideoToWhiteboardEvent::EVENT_LOADVIDEOTOWHITEBOARD, this,
        [this, fromRow](LoadVideoToWhiteboardEvent &e) {
            if (fromRow(e))
                dispatchEvent(LoadVideoToWhiteboardEvent(e.VideoKey(), e.VideoURL()));
        });
    on<DeleteDocumentEvent>(DeleteDocumentEvent::EVENT_DELETEDOCUMENT, this,
                            [this, fromRow](DeleteDocumentEvent &e) {
                                if (fromRow(e))
                                    dispatchEvent(DeleteDocumentEvent(e.DocumentKey()));
                            });
}

void DocumentListWindow::setSelectedIndex(int index)
{
    // Any index outside the rows means no selection: with 3 rows, 0 to 2 are kept and 3 becomes
    // -1.
    if (index < 0 || index >= m_rows.size())
        index = -1;
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void DocumentListWindow::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void DocumentListWindow::updateDocumentsList()
{
    // The flag clears; a turning icon keeps turning until the answer (or the wait) ends it.
    setRefreshing(false);
    // Dropped before the rows are replaced, so an old index is never applied to the new list.
    setSelectedIndex(-1);
    m_rows.clear();
    for (const auto &d : RoomContext::CurrentDocumentList()) {
        // Null entries are skipped, so a row's index can differ from its place in the document
        // list; the actions therefore go by key. A page count that is not a number is stored as 0.
        if (!d)
            continue;
        m_rows.append(QVariantMap{
            {QStringLiteral("title"), d->Title},
            {QStringLiteral("description"), d->Description},
            {QStringLiteral("url"), d->Url},
            {QStringLiteral("key"), d->Key},
            {QStringLiteral("type"), d->DocumentType},
            {QStringLiteral("numberOfPages"),
             std::isnan(d->NumberOfPages) ? 0.0 : d->NumberOfPages},
        });
    }
    Q_EMIT rowsChanged();
}

// The turn itself is not stopped; clearing m_keepTurning only keeps effectEnd from playing it
// again. An answer 2300 ms into the turning lets the third turn run out, at about 3000 ms.
void DocumentListWindow::refreshCompleted()
{
    m_refreshWait->stop();
    setRefreshing(false);
    // The turn under way ends where it started.
    m_keepTurning = false;
    Q_EMIT refreshStopped();
}

bool DocumentListWindow::isTurning() const
{
    return m_turn && m_turn->isPlaying();
}

void DocumentListWindow::turnRefreshIcon()
{
    QQuickItem *icon = partItem(QStringLiteral("refreshButton"));
    if (!icon || isTurning())
        return;
    // The effect is made on first use and then replayed. Its end handler sets the angle back to 0
    // so that each turn starts from the same place, and plays again while m_keepTurning holds.
    if (!m_turn) {
        m_turn = Effect::rotate(icon, 360, RefreshTurnMs);
        connect(m_turn, &Effect::effectEnd, this, [this, icon] {
            icon->setRotation(0);
            if (m_keepTurning)
                m_turn->play();
        });
    }
    icon->setRotation(0);
    m_turn->play();
}

void DocumentListWindow::tapRow(int index)
{
    setSelectedIndex(index == m_selectedIndex ? -1 : index);
}

void DocumentListWindow::refresh()
{
    if (m_refreshing)
        return;
    // All the state is set before the event is dispatched. If a listener answered during the
    // dispatch, refreshCompleted would find the timer and flags in place to clear; set afterwards,
    // they would last until the timeout.
    setRefreshing(true);
    m_refreshWait->start();
    // Set before the turn is asked for: if the last turn of an earlier refresh is still running,
    // turnRefreshIcon returns at once and that turn carries on into the next.
    m_keepTurning = true;
    turnRefreshIcon();
    Q_EMIT refreshStarted();
    dispatchEvent(RefreshDocumentListEvent());
}

QVariantMap DocumentListWindow::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).toMap() : QVariantMap();
}

void DocumentListWindow::showOnBoard(int index)
{
    // A copy of the row, so it stays valid if a listener rebuilds the rows during the dispatch. An
    // index out of range gives an empty map and nothing happens.
    const QVariantMap r = row(index);
    if (r.isEmpty())
        return;
    setSelectedIndex(-1);
    DocumentListItemRenderer::raiseShowOnBoard(*this, r);
}

void DocumentListWindow::deleteDocument(int index)
{
    const QVariantMap r = row(index);
    if (r.isEmpty())
        return;
    setSelectedIndex(-1);
    dispatchEvent(DeleteDocumentEvent(r.value(QStringLiteral("key")).toString()));
}

} // namespace vz
