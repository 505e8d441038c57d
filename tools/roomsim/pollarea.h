#pragma once

#include "roomsim/roomarea.h"

#include <QJsonObject>
#include <QList>
#include <QSet>

namespace vz {

// One poll, started from the room file's "poll" entry: {question, options:
// [{description}], hasDuration, duration, afterEntries}. When the room first
// holds afterEntries clients (1 unless given), everyone gets notifyNewPoll
// with it; a client entering while it runs gets it on entry.
//
//   "polls.newPollVote" (poll index, option index), once per client for an
//       option of the running poll (index 0): the caller gets
//       notifyPollVoteProcessed and everyone notifyPollNewVote {index,
//       votersThatVoted, options: [{votes, percentage}]}; any other vote gets
//       notifyPollNewVoteError
class PollArea : public RoomArea {
public:
    explicit PollArea(SimRoom &room);
    QString name() const override { return QStringLiteral("polls"); }

    void entered(SimClient &client) override;

    // The control line "poll": the room's poll now (a short default one where the room file
    // has none); false with `error` when the room's poll has started already.
    bool start(QString *error);

private:
    CallAnswer vote(SimClient &caller, const Call &call);
    QJsonObject pollRecord() const;

    QJsonObject m_poll;
    int m_afterEntries = 1;
    bool m_started = false;
    QList<int> m_votes;
    QSet<QString> m_voters;
};

} // namespace vz
