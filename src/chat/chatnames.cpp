/*
 * Resolves client ids to names, colours and roles for the chat. Each call reads RoomContext
 * afresh, so nothing is cached and a roster change shows at the next lookup. A missing user or
 * entry gives a default result, not an error.
 */
#include "chatnames.h"

#include "gateway/entities/participantuserdto.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"

namespace vz::ChatNames {

QString currentClientId()
{
    const auto &user = RoomContext::CurrentUser();
    return user ? user->ClientId() : QString();
}

QString currentUserName()
{
    const auto &user = RoomContext::CurrentUser();
    return user ? user->FirstName() + QLatin1Char(' ') + user->LastName() : QString();
}

bool isCurrentUser(const QString &clientId)
{
    return clientId == currentClientId();
}

QRgb colorOf(const QString &clientId)
{
    const auto entry = RoomContext::CurrentUsers().value(clientId);
    // The role comes from the roster entry, so a current user who is absent from CurrentUsers()
    // gets the participant colour even while currentUserIsPresenter() is true.
    if (entry && (entry->IsAdmin() || entry->IsTeacher()))
        return CommonUIStyles::ChatPresenterColor;
    return CommonUIStyles::ChatParticipantColor;
}

QString nameOf(const QString &clientId, const QString &fallback)
{
    const auto entry = RoomContext::CurrentUsers().value(clientId);
    return entry ? entry->UserName() : fallback;
}

bool currentUserIsPresenter()
{
    const auto &user = RoomContext::CurrentUser();
    return user && (user->IsTeacher() || user->IsAdmin());
}

} // namespace vz::ChatNames
