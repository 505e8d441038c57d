#pragma once

#include "roomsim/roomarea.h"

namespace vz {

// The connection's housekeeping calls: the client's bandwidth report, the
// prerequisites, the bandwidth probes and the dummy users.
//
//   "bandwidth.refreshBandwidthInfo" (download, upload, roundtrip, low)
//       kept in the client's user record and roster entry
//   "getPrerequisitesContext"    -> SetPrerequisitesContextCommand
//   "bandwidth.recData" (text)   -> ack (the number of characters received)
//   "bandwidth.echoData"         -> onEcho (a payload)
//   "bandwidth.latencyLoopback" (n) answers n
//   "createDummies"              answers null; this server has no dummies
class ConferenceArea : public RoomArea {
public:
    static constexpr int kEchoPayloadBytes = 1024;

    explicit ConferenceArea(SimRoom &room);
    QString name() const override { return QStringLiteral("conference"); }
};

} // namespace vz
