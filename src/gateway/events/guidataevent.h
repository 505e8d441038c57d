#pragma once

#include "gateway/entities/guidata.h"
#include "gatewayevent.h"

namespace vz {

// The institution's branding for this room.
class GUIDataEvent : public GatewayEvent {
public:
    static inline const QString EVENT_GUIDATA = QStringLiteral("GUIData");

    explicit GUIDataEvent(GUIData data) : GatewayEvent(EVENT_GUIDATA), m_data(std::move(data)) {}

    const GUIData &Data() const { return m_data; }

private:
    GUIData m_data;
};

} // namespace vz
