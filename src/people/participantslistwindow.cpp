/*
 * Runs the one list window in its two uses, the general participant list and the choice of a
 * private chat partner. Both share one row model and one filter model; the mode flag decides which
 * filter applies and what a tap does. Opening sets the mode, refilters and plays an effect, and
 * closing plays an effect and then clears the flag in RoomContext. Visibility follows those flags.
 * Two things are remembered by client id: the highlighted row and, in the general list, the
 * participant last picked for the permission panel. Taps leave the window as events for its
 * listeners.
 */
#include "participantslistwindow.h"

#include "chat/startprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "notifyhidepermitionssettingsevent.h"
#include "notifyhidepermitionswithparticipantslistevent.h"
#include "notifyuserselectedevent.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"

namespace vz {

namespace {

// Whom the filters and taps judge by. Without a current user (before the server sent it, or
// after a clean-up) there is no own row, no room and no role.
ParticipantsFilterModel::Viewer viewer()
{
    ParticipantsFilterModel::Viewer v;
    if (const auto &user = RoomContext::CurrentUser()) {
        v.clientId = user->ClientId();
        v.roomId = user->RoomId();
    }
    return v;
}

bool viewerIsTeacher()
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsTeacher();
}

} // namespace

ParticipantsListWindow::ParticipantsListWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent), m_model(new ParticipantsListModel(this)),
      m_filter(new ParticipantsFilterModel(this))
{
    // Shown only while one of its two flags is set.
    setVisible(false);
    m_filter->setSourceRows(m_model);
    // The signals come from the filter model, not from the source, so shown positions are up to
    // date when rowsChanged() asks for them. These two share one signature and fit in a loop; the
    // others differ.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, signal, this, &ParticipantsListWindow::rowsChanged);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &ParticipantsListWindow::rowsChanged);
    connect(m_filter, &QAbstractItemModel::dataChanged, this, &ParticipantsListWindow::rowsChanged);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this,
            &ParticipantsListWindow::rowsChanged);
    RoomContext &context = RoomContext::Instance();
    connect(&context, &RoomContext::ShowingParticipantsListChanged, this,
            &ParticipantsListWindow::updateShowing);
    connect(&context, &RoomContext::ShowingPrivateChatParticipantSelectionListChanged, this,
            &ParticipantsListWindow::updateShowing);
}

ParticipantsListWindow::~ParticipantsListWindow()
{
    // The waiting callback works on this window, so it is called off before the window goes.
    cancelPendingOpen();
}

void ParticipantsListWindow::partsReady()
{
    OverlayBaseComponent::partsReady();
    m_container = partItem(QStringLiteral("participantsListContainer"));
}

QQuickItem *ParticipantsListWindow::container() const
{
    // Without the container part the window itself is faded. Callers compare the result with this
    // and leave out the horizontal shift in that case.
    return m_container ? m_container.data() : const_cast<ParticipantsListWindow *>(this);
}

void ParticipantsListWindow::updateShowing()
{
    setVisible(RoomContext::ShowingParticipantsList() ||
               RoomContext::ShowingPrivateChatParticipantSelectionList());
}

void ParticipantsListWindow::setChatSelectionMode(bool on)
{
    if (m_chatSelectionMode == on)
        return;
    m_chatSelectionMode = on;
    Q_EMIT IsChatSelectionModeActiveChanged();
}

void ParticipantsListWindow::cancelPendingOpen()
{
    // An id of 0 means that no opening is waiting.
    if (m_pendingOpen)
        Timer::cancel(m_pendingOpen);
    m_pendingOpen = 0;
}

// --- opening and closing --------------------------------------------------------------------

void ParticipantsListWindow::initParticipantsList()
{
    // A partner selection still waiting on its timer would otherwise open on top of this list.
    cancelPendingOpen();
    // The mode comes before refreshList(), which chooses the filter by it.
    setChatSelectionMode(false);
    refreshList();
    QQuickItem *box = container();
    // The partner selection leaves the container one width to the left when it closes, so it is
    // brought back first.
    if (box != this)
        box->setX(0);
    box->setOpacity(0);
    setOpacity(1);
    m_effect.play(Effect::fade(box, 1, OpenEffectMs), nullptr); // openGeneralParticipantsList
    RoomContext::setShowingParticipantsList(true);
    updateShowing();
}

void ParticipantsListWindow::closeParticipantsList()
{
    // closeGeneralParticipantsList
    m_effect.play(Effect::fade(container(), 0, CloseEffectMs), [this] {
        // The flag goes off only when the fade has ended; clearing it earlier would hide the
        // window before the effect could be seen.
        RoomContext::setShowingParticipantsList(false);
        clearSelection();
        m_userSelected.reset();
        updateShowing();
    });
}

void ParticipantsListWindow::initPrivateChatParticipantSelectionList()
{
    cancelPendingOpen();
    setChatSelectionMode(true);
    refreshList();
    QQuickItem *box = container();
    box->setOpacity(1);
    // Starts one full width to the left: a container 300 wide waits at -300 and later slides to 0.
    if (box != this)
        box->setX(-box->width());
    // The flag is set only when the delay is over. Until then the timer id is the one sign that an
    // opening is under way, and isPrivateChatListPending() lets the controller find out.
    m_pendingOpen = Timer::callLater(PrivateChatListDelayMs, this, [this] {
        // Cleared first, so that a close from now on plays the closing effect and does not try to
        // cancel a timer that has already fired.
        m_pendingOpen = 0;
        RoomContext::setShowingPrivateChatParticipantSelectionList(true);
        setOpacity(1);
        updateShowing();
        QQuickItem *slid = container();
        Effect *open = slid == this ? Effect::fade(this, 1, SlideEffectMs)
                                    : Effect::move(slid, QPointF(0, slid->y()), SlideEffectMs,
                                                   QEasingCurve::OutCubic);
        m_effect.play(open, nullptr); // openPrivateChatList
    });
}

void ParticipantsListWindow::closePrivateChatParticipantSelectionList()
{
    if (m_pendingOpen) {
        // Closed before it showed: the opening is called off.
        cancelPendingOpen();
        RoomContext::setShowingPrivateChatParticipantSelectionList(false);
        updateShowing();
        return;
    }
    QQuickItem *box = container();
    // Reverses the opening: the container slides back out by its own width, or the window fades
    // when there is no container.
    Effect *close = box == this ? Effect::fade(this, 0, SlideEffectMs)
                                : Effect::move(box, QPointF(-box->width(), box->y()), SlideEffectMs,
                                               QEasingCurve::InCubic);
    m_effect.play(close, [this] { // closePrivateChatList
        RoomContext::setShowingPrivateChatParticipantSelectionList(false);
        updateShowing();
    });
}

// --- rows -----------------------------------------------------------------------------------

void ParticipantsListWindow::addParticipant(const ParticipantUserDTO &participant)
{
    // A client id that already has a row gets its record replaced, so a repeated arrival adds no
    // second row.
    m_model->place(ParticipantRow::fromParticipant(participant));
}

void ParticipantsListWindow::removeParticipant(const QString &clientId)
{
    m_model->remove(clientId);
}

void ParticipantsListWindow::updateParticipant(const ParticipantUserDTO &participant)
{
    // An update for a client without a row adds one by the same placing rule.
    m_model->place(ParticipantRow::fromParticipant(participant));
}

void ParticipantsListWindow::updateParticipantsList()
{
    // Also drops the selection and the remembered pick, so a reload of the roster starts with
    // nobody chosen.
    clearList();
    QList<ParticipantRow> rows;
    const RoomContext::ParticipantMap &roster = RoomContext::CurrentUsers();
    rows.reserve(roster.size());
    for (const auto &[clientId, participant] : roster) {
        if (participant)
            rows.append(ParticipantRow::fromParticipant(*participant));
    }
    m_model->rebuild(rows);
    // The filter keeps a copy of the viewer, so it is given the current user and room again after
    // a reload.
    refreshList();
}

void ParticipantsListWindow::clearList()
{
    m_model->clear();
    clearSelection();
    m_userSelected.reset();
}

void ParticipantsListWindow::refreshList()
{
    using Filter = ParticipantsFilterModel::Filter;
    Filter filter = Filter::None;
    // The partner selection takes precedence over breakout rooms: a teacher may choose anyone
    // else, others only a teacher, whatever room they are in.
    if (m_chatSelectionMode)
        filter = viewerIsTeacher() ? Filter::AllExceptMe : Filter::OnlyTeachers;
    else if (RoomContext::BreakoutRoomsActive())
        filter = Filter::OnlyInMyBreakoutRoom;
    m_filter->setFilter(filter, viewer());
}

void ParticipantsListWindow::rowsChanged()
{
    // The selection is kept by client id: the remembered participant follows its row's new
    // record, and the shown index is announced again.
    if (!m_selectedClientId.isEmpty()) {
        // Looked up in the full model, not in the filter, so the remembered record stays current
        // even while its row is filtered out.
        const int at = m_model->indexOf(m_selectedClientId);
        if (at >= 0 && m_userSelected && m_userSelected->clientId == m_selectedClientId)
            m_userSelected = m_model->rows().at(at);
    }
    // Sent even when the chosen client is the same, because rows added or removed above it shift
    // its shown index.
    Q_EMIT selectionChanged();
}

// --- selection and taps ---------------------------------------------------------------------

int ParticipantsListWindow::selectedIndex() const
{
    // Worked out on each call from the client id; -1 covers no selection as well as a selected row
    // that the filter hides.
    return m_selectedClientId.isEmpty() ? -1 : m_filter->shownIndexOf(m_selectedClientId);
}

void ParticipantsListWindow::setSelectedClientId(const QString &clientId)
{
    if (m_selectedClientId == clientId)
        return;
    m_selectedClientId = clientId;
    Q_EMIT selectionChanged();
}

void ParticipantsListWindow::setSelectedIndex(int shownRow)
{
    const std::optional<ParticipantRow> row = m_filter->shownRow(shownRow);
    // An index outside the shown rows clears the selection.
    setSelectedClientId(row ? row->clientId : QString());
}

void ParticipantsListWindow::clearSelection()
{
    setSelectedClientId(QString());
}

void ParticipantsListWindow::listTapped(int shownRow)
{
    // A copy of the record, so it outlives any change of the rows that the events sent below may
    // cause.
    const std::optional<ParticipantRow> row = m_filter->shownRow(shownRow);
    if (m_chatSelectionMode) {
        setSelectedClientId(row ? row->clientId : QString());
        if (!row)
            return;
        // Closing only starts the effect here; the chat event goes out at once, without waiting
        // for the slide to end.
        closePrivateChatParticipantSelectionList();
        dispatchEvent(StartPrivateChatEvent(row->clientId));
        clearSelection();
        return;
    }
    // Only a teacher picks participants; an admin who is not one gets nothing.
    if (!viewerIsTeacher())
        return;
    const QString own = viewer().clientId;
    const bool isOwnRow = row && !own.isEmpty() && row->clientId == own;
    // Only another participant than the last pick opens the panel. A second tap on the same one, a
    // tap on the own row or a tap outside the rows falls through to the end, which forgets the
    // pick and asks for the panel to be hidden.
    if (row && !isOwnRow && (!m_userSelected || m_userSelected->clientId != row->clientId)) {
        setSelectedClientId(row->clientId);
        // Remembered before the event goes out, so that the next tap on this row counts as a
        // second one.
        m_userSelected = row;
        dispatchEvent(NotifyUserSelectedEvent(*row));
        return;
    }
    clearSelection();
    m_userSelected.reset();
    dispatchEvent(NotifyHidePermitionsSettingsEvent());
}

void ParticipantsListWindow::closeTapped()
{
    // The general list goes first if both flags are set. The other branch also serves a partner
    // selection that is still waiting, whose flag is not yet on, and calls it off.
    if (RoomContext::ShowingParticipantsList()) {
        dispatchEvent(NotifyHidePermitionsWithParticipantsListEvent());
        closeParticipantsList();
    } else {
        closePrivateChatParticipantSelectionList();
    }
}

} // namespace vz
