#pragma once

#include "platform/events/event.h"

namespace vz {

// A request to switch between the front and the back camera ("toggleCamera"). Raised by a tile
// body on its menu's camera entry; only the configuration screen's preview offers it. Does not
// bubble.
class ToggleCameraEvent : public Event {
public:
    static inline const QString EVENT_TOGGLECAMERA = QStringLiteral("toggleCamera");

    ToggleCameraEvent();
};

} // namespace vz
