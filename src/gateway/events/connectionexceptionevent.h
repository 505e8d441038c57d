#pragma once

#include "gatewayevent.h"

namespace vz {

// The server rejected the connect with a reason of its own ("application").
class ConnectionExceptionEvent : public GatewayEvent {
public:
    static inline const QString EVENT_CONNECTIONEXCEPTION = QStringLiteral("connectionException");

    ConnectionExceptionEvent(const QString &exceptionType, const QString &exceptionDescription)
        : GatewayEvent(EVENT_CONNECTIONEXCEPTION), m_type(exceptionType),
          m_description(exceptionDescription)
    {}

    // The server's reason, a text key of the "global" bundle.
    const QString &ExceptionType() const { return m_type; }
    const QString &ExceptionDescription() const { return m_description; }

private:
    QString m_type;
    QString m_description;
};

} // namespace vz
