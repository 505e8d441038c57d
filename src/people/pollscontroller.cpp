#include "pollscontroller.h"

#include "gateway/entities/polldto.h"
#include "room/context/roomcontext.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPolls, "vz.people.polls")

namespace vz {

PollsController::PollsController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the main gateway's new-poll, vote-processed, vote-error, poll-finished and
    // time-up notices, once the poll feature exists.
}

PollsController::~PollsController() = default;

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
    const int count = std::clamp(previousPolls, 0, MaxPreviousPolls);
    RoomContext::PollList polls;
    polls.reserve(count);
    for (int i = 0; i < count; ++i)
        polls.append(std::make_shared<PollDTO>());
    RoomContext::setPolls(polls);
}

} // namespace vz
