#pragma once

#include "roomevent.h"

namespace vz {

// "exitRoomDueError": the room ended in a failure; carries a localised text (a null string when
// there is none).
class ExitRoomDueErrorEvent : public RoomEvent {
public:
    explicit ExitRoomDueErrorEvent(const QString &message);
    ~ExitRoomDueErrorEvent() override;

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace vz
