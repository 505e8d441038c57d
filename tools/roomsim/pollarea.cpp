#include "pollarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QJsonArray>

#include <cmath>

namespace vz {

PollArea::PollArea(SimRoom &room) : RoomArea(room)
{
    m_poll = room.definition().raw.value(QStringLiteral("poll")).toObject();
    m_afterEntries = qMax(1, m_poll.value(QStringLiteral("afterEntries")).toInt(1));
    m_poll.remove(QStringLiteral("afterEntries"));
    m_votes = QList<int>(m_poll.value(QStringLiteral("options")).toArray().size(), 0);
    addCall(QStringLiteral("polls.newPollVote"),
            [this](SimClient &c, const Call &call) { return vote(c, call); });
}

void PollArea::entered(SimClient &client)
{
    if (m_poll.isEmpty())
        return;
    if (m_started) {
        client.invoke(QStringLiteral("notifyNewPoll"), {AmfJson::text(pollRecord())});
        return;
    }
    if (room().clients().size() < m_afterEntries)
        return;
    start(nullptr);
}

bool PollArea::start(QString *error)
{
    if (m_started) {
        if (error)
            *error = QStringLiteral("the room's poll has started already");
        return false;
    }
    if (m_poll.isEmpty()) {
        m_poll = QJsonObject{
            {QStringLiteral("question"), QStringLiteral("Shall we go on?")},
            {QStringLiteral("options"),
             QJsonArray{QJsonObject{{QStringLiteral("description"), QStringLiteral("Yes")}},
                        QJsonObject{{QStringLiteral("description"), QStringLiteral("No")}}}},
            {QStringLiteral("hasDuration"), true},
            {QStringLiteral("duration"), 2}};
        m_votes = QList<int>(2, 0);
    }
    m_started = true;
    room().broadcast(QStringLiteral("notifyNewPoll"), {AmfJson::text(pollRecord())});
    return true;
}

CallAnswer PollArea::vote(SimClient &caller, const Call &call)
{
    const auto number = [&call](std::size_t i) {
        return i < call.args.size() && call.args[i].isNumeric() ? call.args[i].toNumber()
                                                                : std::nan("");
    };
    const double poll = number(0);
    const double option = number(1);
    const bool valid = m_started && caller.isEntered() && poll == 0 && option >= 0 &&
                       option < m_votes.size() && option == std::trunc(option) &&
                       !m_voters.contains(caller.clientId());
    if (!valid) {
        caller.invoke(QStringLiteral("notifyPollNewVoteError"), {});
        return CallAnswer::result();
    }
    m_voters.insert(caller.clientId());
    ++m_votes[qsizetype(option)];
    caller.invoke(QStringLiteral("notifyPollVoteProcessed"), {});
    QJsonArray options;
    for (int votes : m_votes) {
        options.append(
            QJsonObject{{QStringLiteral("votes"), votes},
                        {QStringLiteral("percentage"), 100.0 * votes / double(m_voters.size())}});
    }
    room().broadcast(
        QStringLiteral("notifyPollNewVote"),
        {AmfJson::text(QJsonObject{{QStringLiteral("index"), 0},
                                   {QStringLiteral("votersThatVoted"), int(m_voters.size())},
                                   {QStringLiteral("options"), options}})});
    return CallAnswer::result();
}

QJsonObject PollArea::pollRecord() const
{
    QJsonObject poll = m_poll;
    poll.insert(QStringLiteral("votersThatVoted"), int(m_voters.size()));
    poll.insert(QStringLiteral("totalOfVoters"), int(room().clients().size()));
    poll.insert(QStringLiteral("completed"), false);
    return poll;
}

} // namespace vz
