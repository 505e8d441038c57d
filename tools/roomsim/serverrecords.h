#pragma once

#include "roomsim/roomdefinition.h"

#include <QJsonObject>
#include <QString>

namespace vz {

class SimClient;

// The JSON records the room server sends, with the keys and kinds the
// service uses; the room file's overrides are laid over them.
class ServerRecords {
public:
    // The room settings ("currentClassRoom").
    static QJsonObject classRoom(const RoomDefinition &room);
    // The user record of a newly accepted client ("setCurrentParticipant"),
    // for its role in the room.
    static QJsonObject user(const RoomDefinition &room, const SimClient &client);
    // The branding ("SetCurrentGUIData"); the images come from the join service.
    static QJsonObject branding(const RoomDefinition &room, const QString &logoUrl,
                                const QString &wallpaperUrl);
    // The connection prerequisites ("SetPrerequisitesContextCommand").
    static QJsonObject prerequisites();

    // Lays `overrides` over `record`, key by key.
    static void merge(QJsonObject &record, const QJsonObject &overrides);
};

} // namespace vz
