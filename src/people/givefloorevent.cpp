#include "givefloorevent.h"

namespace vz {

GiveFloorEvent::GiveFloorEvent(const QString &userClientId,
                               bool userIsAllowedToBroadcastAudioAndVideo,
                               bool userIsAllowedToBroadcastAudio, const Rights &requested)
    : Event(EVENT_GIVEFLOOR, false), m_userClientId(userClientId),
      m_userAudioAndVideo(userIsAllowedToBroadcastAudioAndVideo),
      m_userAudio(userIsAllowedToBroadcastAudio), m_requested(requested)
{}

GiveFloorEvent::~GiveFloorEvent() = default;

} // namespace vz
