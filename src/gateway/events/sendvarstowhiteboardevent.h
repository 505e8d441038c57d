#pragma once

#include "gateway/entities/whiteboardcommand.h"
#include "gatewayevent.h"

namespace vz {

// A live drawing command from another participant, read from its normalised
// envelope.
class SendVarsToWhiteboardEvent : public GatewayEvent {
public:
    static inline const QString EVENT_SENDVARSTOWHITEBOARD = QStringLiteral("sendVarsToWhiteboard");

    explicit SendVarsToWhiteboardEvent(WhiteboardCommand command)
        : GatewayEvent(EVENT_SENDVARSTOWHITEBOARD), m_command(std::move(command))
    {}

    const WhiteboardCommand &Command() const { return m_command; }

private:
    WhiteboardCommand m_command;
};

} // namespace vz
