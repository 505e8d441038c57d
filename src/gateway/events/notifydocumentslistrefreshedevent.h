#pragma once

#include "gatewayevent.h"

namespace vz {

// The server answered a request to refresh the document list.
class NotifyDocumentsListRefreshedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTSLISTREFRESHED =
        QStringLiteral("notifyDocumentsListRefreshed");

    explicit NotifyDocumentsListRefreshedEvent(bool result)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTSLISTREFRESHED), m_result(result)
    {}

    bool Result() const { return m_result; }

private:
    bool m_result;
};

} // namespace vz
