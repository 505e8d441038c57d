#pragma once

#include <QLoggingCategory>

namespace vz {

// The gateway layer's debug log. Never given tokens, session keys, connect
// maps or callback payloads.
Q_DECLARE_LOGGING_CATEGORY(lcGateway)

} // namespace vz
