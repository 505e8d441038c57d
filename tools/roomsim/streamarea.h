#pragma once

#include "roomsim/roomarea.h"

namespace vz {

// The own stream description: after a client has entered, the server asks it
// with "getUserStreamInfo" (one argument, which the client ignores) and
// journals the answer as {"kind":"streamInfo", "keys": [the answer's keys in
// the order they came], "value": the answer}. The mute notices of the own
// stream are relayed to the others:
//
//   "conference.notifyStreamVideoMuted" / ...VideoUnmuted (stream name):
//       streamVideoMuted / streamVideoUnmuted {streamPublishedName}
//   "conference.notifyStreamAudioMuted" / ...AudioUnmuted (stream name):
//       streamAudioMuted / streamAudioUnmuted [{streamPublishedName}]
class StreamArea : public RoomArea {
public:
    explicit StreamArea(SimRoom &room);
    QString name() const override { return QStringLiteral("streams"); }

    void entered(SimClient &client) override;
};

} // namespace vz
