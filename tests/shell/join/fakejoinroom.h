#pragma once

#include "gateway/gateways/connectionparameters.h"
#include "shell/join/joinroom.h"

#include <QList>

namespace vz::test {

class FakeJoinRoom : public JoinRoom {
public:
    QList<ConnectionParameters> started;

    void startRoomByConnectionParameters(const ConnectionParameters &parameters) override
    {
        started << parameters;
    }
};

} // namespace vz::test
