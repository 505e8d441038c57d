#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// A board's video was muted or unmuted.
// Also raised by the video player's controls for the user's own action.
class NotifyVideoMutedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYVIDEOMUTED = QStringLiteral("notifyVideoMuted");

    NotifyVideoMutedEvent(bool muted, QString whiteboardID)
        : GatewayEvent(EVENT_NOTIFYVIDEOMUTED), m_muted(muted),
          m_whiteboardID(std::move(whiteboardID))
    {}

    bool Muted() const { return m_muted; }
    // None when no board was named.
    const QString &WhiteboardID() const { return m_whiteboardID; }

private:
    bool m_muted;
    QString m_whiteboardID;
};

} // namespace vz
