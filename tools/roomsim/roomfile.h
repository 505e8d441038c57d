#pragma once

#include "roomsim/roomdefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vz {

// Reads the room file (JSON, described in tools/roomsim/README.md) and makes
// the built-in demo room. A file with a wrong value is refused as a whole,
// with a message that names the place ("rooms[1].script[0].action: ...").
class RoomFile {
public:
    struct Result {
        QList<RoomDefinition> rooms;
        QString error; // empty when the file was read
        bool ok() const { return error.isEmpty(); }
    };

    static Result read(const QByteArray &json);
    static Result load(const QString &path);
    // The one room served without a room file.
    static QList<RoomDefinition> demo();
};

} // namespace vz
