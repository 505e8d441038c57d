#pragma once

#include "platform/events/event.h"

namespace vz {

// The user moved the gain slider of the configuration screen ("micVolumeChanged"); does not
// bubble.
class MicVolumeChanged : public Event {
public:
    static inline const QString EVENT_MICVOLUMECHANGED = QStringLiteral("micVolumeChanged");

    explicit MicVolumeChanged(qreal volume) : Event(EVENT_MICVOLUMECHANGED, false), m_volume(volume)
    {}

    qreal Volume() const { return m_volume; }

private:
    qreal m_volume;
};

} // namespace vz
