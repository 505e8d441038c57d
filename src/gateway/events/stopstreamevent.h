#pragma once

#include "gateway/entities/streaminfo.h"
#include "platform/events/event.h"

#include <QString>

#include <optional>

namespace vz {

// A sender muted or unmuted its own stream. A plain event, not a gateway
// event.
class StopStreamEvent : public Event {
public:
    static inline const QString EVENT_STOPAUDIO = QStringLiteral("stopAudio");
    static inline const QString EVENT_STOPVIDEO = QStringLiteral("stopVideo");
    // Never raised; it completes the set.
    static inline const QString EVENT_STOPAUDIOANDVIDEO = QStringLiteral("stopAudioAndVideo");

    StopStreamEvent(const QString &type, QString streamName, bool stopped)
        : Event(type, false), m_streamName(std::move(streamName)), m_stopped(stopped)
    {}

    // The published name of the stream concerned.
    const QString &StreamName() const { return m_streamName; }
    // True when the sender muted, false when it unmuted.
    bool Stopped() const { return m_stopped; }
    // Set for the audio notices only.
    const std::optional<StreamInfo> &Stream() const { return m_stream; }
    void setStream(std::optional<StreamInfo> stream) { m_stream = std::move(stream); }

private:
    QString m_streamName;
    bool m_stopped;
    std::optional<StreamInfo> m_stream;
};

} // namespace vz
