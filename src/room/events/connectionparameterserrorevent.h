#pragma once

#include "roomevent.h"

namespace vz {

// "connectionParametersErrorEvent": a join lacks a required key.
class ConnectionParametersErrorEvent : public RoomEvent {
public:
    ConnectionParametersErrorEvent();
    ~ConnectionParametersErrorEvent() override;
};

} // namespace vz
