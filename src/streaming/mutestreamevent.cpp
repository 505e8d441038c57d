/*
 * Builds the mute request, which does not bubble, from its payload.
 */
#include "mutestreamevent.h"

namespace vz {

MuteStreamEvent::MuteStreamEvent(const QString &type, const QString &streamName, bool muted)
    : Event(type, false), m_streamName(streamName), m_muted(muted)
{}

} // namespace vz
