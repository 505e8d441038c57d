#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// The events through which the room view reports its progress to the shell.
// All are raised on the room view, do not bubble and run synchronously: the
// shell's reaction has run when the raising call returns. This class carries
// only its type; the subclasses add one read-only payload each.
class RoomEvent : public Event {
public:
    static inline const QString EVENT_CONNECTINGTOROOM = QStringLiteral("connectingToRoom");
    static inline const QString EVENT_SUCCESSENTERROOM = QStringLiteral("successEnterRoom");
    static inline const QString EVENT_LEAVINGROOM = QStringLiteral("leavingRoom");
    static inline const QString EVENT_SUCCESSEXITROOM = QStringLiteral("successExitRoom");
    static inline const QString EVENT_EXITROOMDUEERROR = QStringLiteral("exitRoomDueError");
    static inline const QString EVENT_CANTCONNECTTOROOM = QStringLiteral("cantConnectToRoom");
    static inline const QString EVENT_CHANGEWALLPAPER = QStringLiteral("changeWallpaper");
    static inline const QString EVENT_DISPLAYNAMEMISSING = QStringLiteral("displayNameMissing");
    static inline const QString EVENT_CONNECTIONPARAMETERSERROR =
        QStringLiteral("connectionParametersErrorEvent");

    explicit RoomEvent(const QString &type);
    ~RoomEvent() override;
};

} // namespace vz
