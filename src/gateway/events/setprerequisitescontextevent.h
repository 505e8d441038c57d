#pragma once

#include "gateway/entities/prerequisitescontext.h"
#include "gatewayevent.h"

namespace vz {

// The connection prerequisites the server announced.
class SetPrerequisitesContextEvent : public GatewayEvent {
public:
    static inline const QString EVENT_SETPREREQUISITESCONTEXT =
        QStringLiteral("SetPrerequisitesContext");

    explicit SetPrerequisitesContextEvent(PrerequisitesContext prerequisites)
        : GatewayEvent(EVENT_SETPREREQUISITESCONTEXT), m_prerequisites(std::move(prerequisites))
    {}

    const PrerequisitesContext &Prerequisites() const { return m_prerequisites; }

private:
    PrerequisitesContext m_prerequisites;
};

} // namespace vz
