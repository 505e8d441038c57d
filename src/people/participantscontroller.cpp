#include "participantscontroller.h"

#include "participantslistwindow.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"

#include <QPointer>

namespace vz {

ParticipantsController::ParticipantsController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the main gateway's current-participants, new-participant, participant-left,
    // status-changed and hand-lowered notices and the list's and chat window's events, once
    // the roster exists.
}

ParticipantsController::~ParticipantsController() = default;

ParticipantsListWindow *ParticipantsController::listWindow() const
{
    return qobject_cast<ParticipantsListWindow *>(room->participantsListWindow());
}

void ParticipantsController::clearParticipantsList()
{
    if (ParticipantsListWindow *list = listWindow()) {
        list->clearSelection();
        list->setRows(QVariantList());
    }
}

void ParticipantsController::openParticipantsList()
{
    if (ParticipantsListWindow *list = listWindow())
        list->open(ParticipantsListWindow::MODE_GENERAL);
    RoomContext::setShowingParticipantsList(true);
}

void ParticipantsController::closeParticipantsList()
{
    ParticipantsListWindow *list = listWindow();
    if (!list) {
        RoomContext::setShowingParticipantsList(false);
        return;
    }
    QPointer<ParticipantsListWindow> guard(list);
    list->playCloseEffect([guard]() {
        RoomContext::setShowingParticipantsList(false);
        if (guard)
            guard->clearSelection();
    });
}

} // namespace vz
