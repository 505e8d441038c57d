#pragma once

#include "gateway/fakenetconnection.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/zymgateway.h"

#include <memory>

namespace vz::test {

// The process's main gateway, closed and connected afresh on a connection of `connections`,
// which accepts it: what the room's controllers send from then on is in
// connections.lastRecord().calls. The test closes the gateway when it is done.
inline void openMainGateway(FakeConnectionFactory &connections)
{
    ZymGateway &gateway = ZymGateway::Instance();
    gateway.close();
    gateway.setConnectionFactory(connections.factory());
    gateway.connectToServer(std::make_shared<ConnectionParameters>(
                                QStringLiteral("media.example.test"), QStringLiteral("app"),
                                QStringLiteral("en-US"), QStringLiteral("ext"),
                                QStringLiteral("inst"), QStringLiteral("event"),
                                QStringLiteral("Zez"), QStringLiteral("tok")),
                            10000, QStringLiteral("test"));
    connections.last()->accept();
}

} // namespace vz::test
