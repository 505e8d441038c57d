#pragma once

#include "platform/events/event.h"

namespace vz {

// A request to mute or unmute a tile's video ("muteVideo") or audio ("muteAudio"). Raised by a
// tile body on its menu's mute entries and raised anew, with the same payload, by the tile window
// and the broadcast configuration screen. Does not bubble.
class MuteStreamEvent : public Event {
public:
    static inline const QString EVENT_MUTEVIDEO = QStringLiteral("muteVideo");
    static inline const QString EVENT_MUTEAUDIO = QStringLiteral("muteAudio");

    MuteStreamEvent(const QString &type, const QString &streamName, bool muted);

    // The tile's published stream name; empty on the configuration preview.
    QString StreamName() const { return m_streamName; }
    // The new state: true for muted.
    bool Muted() const { return m_muted; }

private:
    QString m_streamName;
    bool m_muted;
};

} // namespace vz
