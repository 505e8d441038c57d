#pragma once

#include "roomevent.h"

#include <memory>

namespace vz {

class ConnectionParameters;

// "displayNameMissing": a join without a display name; carries the join's parameters, which
// the shell uses to look the room up and then asks for the name.
class DisplayNameMissingEvent : public RoomEvent {
public:
    explicit DisplayNameMissingEvent(std::shared_ptr<ConnectionParameters> connectionParams);
    ~DisplayNameMissingEvent() override;

    const std::shared_ptr<ConnectionParameters> &ConnectionParams() const
    {
        return m_connectionParams;
    }

private:
    std::shared_ptr<ConnectionParameters> m_connectionParams;
};

} // namespace vz
