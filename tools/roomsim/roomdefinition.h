#pragma once

#include "roomsim/joinservice.h"
#include "roomsim/scriptrule.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace vz {

// One room of the room server, as the room file (or the built-in demo) gives
// it. The format is described in tools/roomsim/README.md.
struct RoomDefinition {
    enum class Role { Teacher, Student };

    QString name;
    QString appName = QStringLiteral("zym");
    QString externalSystemKey;
    QString instKey;
    QString eventKey;
    // The participant token: carried by launch links, handed out by the join
    // service, checked at connect.
    QString token;
    // As the service sends it ("en-US").
    QString language = QStringLiteral("en-US");
    // The link a user types into the link form.
    QString link;
    // The display name of the printed launch link.
    QString displayName = QStringLiteral("Zor Deru");
    QHash<QString, Role> roles;
    Role defaultRole = Role::Student;
    // A connect with a parameter map must carry the room's token.
    bool checkToken = true;

    // The join web service's view of the room.
    JoinService::RoomState state = JoinService::RoomState::Open;
    QString accessCode;
    QString organizedBy;
    QString date;
    QString startHour;
    QString endHour;
    QString timezone;

    // Overrides of the branding record, the room settings and the user
    // records of each role (keys as the server sends them).
    QJsonObject branding;
    QJsonObject settings;
    QJsonObject teacherUser;
    QJsonObject studentUser;

    QList<ScriptRule> script;

    // The room's whole entry of the room file, for the feature areas that
    // read keys of their own.
    QJsonObject raw;

    // "appName/externalSystemKey/instKey/eventKey", the connect's application.
    QString path() const;
    Role roleOf(const QString &displayName) const;
    // The launch link that joins this room on the media server `host`.
    QString launchLink(const QString &host) const;
    JoinService::Room joinRoom() const;
};

} // namespace vz
