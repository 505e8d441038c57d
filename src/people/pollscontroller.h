#pragma once

#include "room/controllers/basecontroller.h"

#include <QPointer>

namespace vz {

class NotifyNewPollEvent;
class NotifyNewPollVoteEvent;
class NotifyPollFinishedEvent;
class NotifyPollFinishedMessageEvent;
class NotifyPollTimesUpEvent;
class PollVotingWindow;
class Event;

// The controller of the room's polls. Made fourth of the room controllers. It keeps the room's
// list of polls (Polls of RoomContext, whose positions are the server's poll indexes), hears
// the server's poll notices, sends the participant's vote and puts up the closing notices in
// the room's pop-up slot. Teachers and administrators never vote and keep no list.
class PollsController : public BaseController {
    Q_OBJECT
public:
    // Most polls a room is taken to have held; a larger count from the server is cut to it.
    static constexpr int MaxPreviousPolls = 10000;

    explicit PollsController(RoomComponent *room);
    ~PollsController() override;

    // For a current user who is neither administrator nor teacher, Polls of RoomContext
    // becomes a new list of `previousPolls` empty poll records, so later polls keep their
    // index among all polls of the room; for administrators and teachers nothing changes.
    void updatePreviousPollsIndexes(int previousPolls);

    // The room's clean-up: the voting window closes at once and its countdown stops, so
    // nothing of this room's polls shows up after leaving it.
    void clearPolls();

    void handleNewPoll(const NotifyNewPollEvent &event);
    void handleNewPollVote(NotifyNewPollVoteEvent &event);
    void handlePollVotePorcessed();
    void handlePollNewVoteError();
    void handlePollFinished(const NotifyPollFinishedEvent &event);
    void handlePollTimesUp(const NotifyPollTimesUpEvent &event);
    void handlePollFinishedMessage(NotifyPollFinishedMessageEvent &event);
    void handleConfirmClosePoll(Event &event);
    void handleClosePoll();
    void handleCancelClosePoll();

private:
    PollVotingWindow *window() const;
    void listenToWindow(PollVotingWindow *window);

    QPointer<PollVotingWindow> m_listenedWindow;
};

} // namespace vz
