#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// A board's video started playing at a position (seconds).
// Also raised by the video player's controls for the user's own action.
class NotifyVideoPlayedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYVIDEOPLAYED = QStringLiteral("notifyVideoPlayed");

    NotifyVideoPlayedEvent(double trackValue, QString whiteboardID)
        : GatewayEvent(EVENT_NOTIFYVIDEOPLAYED), m_trackValue(trackValue),
          m_whiteboardID(std::move(whiteboardID))
    {}

    double TrackValue() const { return m_trackValue; }
    // None when no board was named.
    const QString &WhiteboardID() const { return m_whiteboardID; }

private:
    double m_trackValue;
    QString m_whiteboardID;
};

} // namespace vz
