#include "roomdefinition.h"

#include <QUrl>

namespace vz {

QString RoomDefinition::path() const
{
    return appName + QLatin1Char('/') + externalSystemKey + QLatin1Char('/') + instKey +
           QLatin1Char('/') + eventKey;
}

RoomDefinition::Role RoomDefinition::roleOf(const QString &name) const
{
    return roles.value(name, defaultRole);
}

QString RoomDefinition::launchLink(const QString &host) const
{
    const std::pair<const char *, QString> items[] = {
        {"serverHost", host},         {"appName", appName},
        {"lang", language},           {"externalSystemKey", externalSystemKey},
        {"instKey", instKey},         {"eventKey", eventKey},
        {"displayName", displayName}, {"token", token},
    };
    QString query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += QLatin1String(key) + QLatin1Char('=') +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return QStringLiteral("vantrelzym://?") + query;
}

JoinService::Room RoomDefinition::joinRoom() const
{
    JoinService::Room room;
    room.link = link;
    room.eventKey = eventKey;
    room.participantCode = token;
    room.accessCode = accessCode;
    room.state = state;
    room.title = name;
    room.organizedBy = organizedBy;
    room.date = date;
    room.startHour = startHour;
    room.endHour = endHour;
    room.timezone = timezone;
    room.language = language;
    room.appName = appName;
    room.externalSystem = externalSystemKey;
    room.institution = instKey;
    return room;
}

} // namespace vz
