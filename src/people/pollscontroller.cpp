/*
 * Carries polls between the gateway and the room's voting window. Gateway events open the window
 * for a new poll, report the outcome of a vote or end a poll; window events go the other way, as a
 * vote sent to the gateway or a pop-up shown before the window closes. The window is looked up
 * through the room at each use, and a step that finds none is dropped. The polls themselves are
 * kept in RoomContext, where the newest one becomes the current one.
 */
#include "pollscontroller.h"

#include "gateway/entities/polldto.h"
#include "gateway/events/notifynewpollevent.h"
#include "gateway/events/notifypollfinishedevent.h"
#include "gateway/events/notifypollnewvoteerrorevent.h"
#include "gateway/events/notifypolltimesupevent.h"
#include "gateway/events/notifypollvoteprocessedevent.h"
#include "gateway/gateways/zymgateway.h"
#include "notifyconfirmclosepollevent.h"
#include "notifynewpollvoteevent.h"
#include "notifypollfinishedmessageevent.h"
#include "platform/i18n/texts.h"
#include "pollvotingwindow.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "shell/properties/deviceproperties.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPolls, "vz.people.polls")

namespace vz {

namespace {

// The key is its own fallback, so a text that is not found shows as its key.
QString text(const QString &key)
{
    return Texts::Instance()->textOr(key, key);
}

// False without a current user, so handleNewPoll then treats the client as a voter.
bool userPresents()
{
    const auto &user = RoomContext::CurrentUser();
    return user && (user->IsAdmin() || user->IsTeacher());
}

} // namespace

// Only the gateway is listened to from the start; the window's events are connected by
// handleNewPoll, when a poll first needs them.
PollsController::PollsController(RoomComponent *room) : BaseController(room)
{
    ZymGateway &gateway = ZymProxy();
    gateway.on<NotifyNewPollEvent>(NotifyNewPollEvent::EVENT_NOTIFYNEWPOLLEVENT, this,
                                   [this](NotifyNewPollEvent &e) { handleNewPoll(e); });
    gateway.addEventListener(NotifyPollVoteProcessedEvent::EVENT_NOTIFYPOLLVOTEPROCESSEDEVENT, this,
                             [this](Event &) { handlePollVotePorcessed(); });
    gateway.addEventListener(NotifyPollNewVoteErrorEvent::EVENT_NOTIFYPOLLNEWVOTEERROREVENT, this,
                             [this](Event &) { handlePollNewVoteError(); });
    gateway.on<NotifyPollFinishedEvent>(
        NotifyPollFinishedEvent::EVENT_NOTIFYPOLLFINISHEDEVENT, this,
        [this](NotifyPollFinishedEvent &e) { handlePollFinished(e); });
    gateway.on<NotifyPollTimesUpEvent>(NotifyPollTimesUpEvent::EVENT_NOTIFYPOLLTIMESUPEVENT, this,
                                       [this](NotifyPollTimesUpEvent &e) { handlePollTimesUp(e); });
}

PollsController::~PollsController() = default;

// Null when the room has no window or the item is of another type, so each caller checks the
// result.
PollVotingWindow *PollsController::window() const
{
    return qobject_cast<PollVotingWindow *>(room->pollVotingWindow());
}

// Fills the list with blank polls so that later ones get the right index: with 3 previous polls
// the list holds 3 blanks, and the next poll lands at index 3. The new list replaces the old one;
// admins and teachers keep theirs.
void PollsController::updatePreviousPollsIndexes(int previousPolls)
{
    const auto &user = RoomContext::CurrentUser();
    if (!user) {
        qCWarning(lcPolls) << "poll indexes asked for before the current user arrived";
        return;
    }
    if (user->IsAdmin() || user->IsTeacher())
        return;
    if (previousPolls > MaxPreviousPolls)
        qCWarning(lcPolls) << "poll count" << previousPolls << "cut to" << MaxPreviousPolls;
    // A negative count becomes 0 and gives an empty list.
    const int count = std::clamp(previousPolls, 0, MaxPreviousPolls);
    RoomContext::PollList polls;
    polls.reserve(count);
    for (int i = 0; i < count; ++i)
        polls.append(std::make_shared<PollDTO>());
    RoomContext::setPolls(polls);
}

// Touches the window only; the poll list in RoomContext stays as it is.
void PollsController::clearPolls()
{
    if (PollVotingWindow *w = window())
        w->dismiss();
}

void PollsController::listenToWindow(PollVotingWindow *w)
{
    // Each of the window's events reaches this controller exactly once, however many polls come.
    if (m_listenedWindow == w)
        return;
    m_listenedWindow = w;
    w->on<NotifyNewPollVoteEvent>(NotifyNewPollVoteEvent::EVENT_NOTIFYNEWPOLLVOTE, this,
                                  [this](NotifyNewPollVoteEvent &e) { handleNewPollVote(e); });
    w->addEventListener(NotifyConfirmClosePollEvent::EVENT_NOTIFYCONFIRMCLOSEPOLL, this,
                        [this](Event &e) { handleConfirmClosePoll(e); });
    w->on<NotifyPollFinishedMessageEvent>(
        NotifyPollFinishedMessageEvent::EVENT_NOTIFYPOLLFINISHEDMESSAGE, this,
        [this](NotifyPollFinishedMessageEvent &e) { handlePollFinishedMessage(e); });
}

void PollsController::handleNewPoll(const NotifyNewPollEvent &event)
{
    if (userPresents())
        return;
    // This is a copy, so the context sees the new poll only through setPolls.
    auto polls = RoomContext::Polls();
    polls.append(std::make_shared<PollDTO>(event.Poll()));
    RoomContext::setPolls(polls);
    // Set after the list, so that the index points at a poll that is already there: a list of 4
    // gives index 3.
    RoomContext::setCurrentPollIndex(int(polls.size()) - 1);
    PollVotingWindow *w = window();
    // The poll is already stored at this point, so it still counts for the indexes of later polls.
    if (!w) {
        qCWarning(lcPolls) << "a poll arrived and the room has no voting window";
        return;
    }
    // Connected before the window opens, so that no vote or close request goes unheard.
    listenToWindow(w);
    w->openVotingWindow(event.Poll());
}

void PollsController::handleNewPollVote(NotifyNewPollVoteEvent &event)
{
    // The window's event ends here and the vote goes on as a gateway call. Its outcome comes back
    // as a separate gateway event, handled by handlePollVotePorcessed or handlePollNewVoteError.
    event.stopPropagation();
    ZymProxy().newPollVote(event.PollIndex(), event.OptionIndex());
}

void PollsController::handlePollVotePorcessed()
{
    if (PollVotingWindow *w = window())
        w->confirmVoteProcessed();
}

void PollsController::handlePollNewVoteError()
{
    if (PollVotingWindow *w = window())
        w->voteProcessingError();
}

void PollsController::handlePollFinished(const NotifyPollFinishedEvent &event)
{
    if (PollVotingWindow *w = window())
        w->pollFinished(event.PollIndex(), false);
}

void PollsController::handlePollTimesUp(const NotifyPollTimesUpEvent &event)
{
    // The flag is true when the time ran out and false in handlePollFinished; both take the same
    // path through the window.
    if (PollVotingWindow *w = window())
        w->pollFinished(event.PollIndex(), true);
}

void PollsController::handlePollFinishedMessage(NotifyPollFinishedMessageEvent &event)
{
    event.stopPropagation();
    UIController *ui = room->uiController();
    if (!ui)
        return;
    // The cancel label and its callback are empty, so confirming, which closes the voting window,
    // is the one answer handled here.
    ui->genericNotificationPopup(
        text(textKey("polls.title")), event.Message(), text(textKey("button.confirm.ok")),
        [this] { handleClosePoll(); }, false, QString(), {}, 0.5);
}

void PollsController::handleConfirmClosePoll(Event &event)
{
    event.stopPropagation();
    UIController *ui = room->uiController();
    if (!ui)
        return;
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    // Without device properties the width factor is 0.5, as in the poll-finished message.
    const qreal widthFactor = device ? device->MediumPopupWidthFactor() : 0.5;
    ui->genericNotificationPopup(
        text(textKey("polls.confirm.close.voting.title")),
        text(textKey("polls.confirm.close.voting.description")), text(textKey("button.confirm.ok")),
        [this] { handleClosePoll(); }, false, text(textKey("button.confirm.cancel")),
        [this] { handleCancelClosePoll(); }, widthFactor);
}

// The confirm answer of both pop-ups. The notification is closed even when the voting window is
// gone, so it cannot stay behind on screen.
void PollsController::handleClosePoll()
{
    if (PollVotingWindow *w = window())
        w->closeVotingWindow();
    if (UIController *ui = room->uiController())
        ui->handleCloseNotification();
}

// Closes the notification alone and leaves the voting window as it was.
void PollsController::handleCancelClosePoll()
{
    if (UIController *ui = room->uiController())
        ui->handleCloseNotification();
}

} // namespace vz
