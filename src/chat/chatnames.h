#pragma once

#include <QColor>
#include <QString>

namespace vz {

// The roster lookups of the chat.
namespace ChatNames {

// The current user's client id, "" without a user.
QString currentClientId();
// "FirstName LastName" of the current user.
QString currentUserName();
bool isCurrentUser(const QString &clientId);
// The name colour: the presenter colour for a roster entry that is an admin or a teacher, the
// participant colour for any other entry and for a client id without entry.
QRgb colorOf(const QString &clientId);
// The roster's display name of the participant, or `fallback` without an entry.
QString nameOf(const QString &clientId, const QString &fallback = QString());
// The current user is a teacher or an admin (who may switch public chat for the room).
bool currentUserIsPresenter();

} // namespace ChatNames

} // namespace vz
