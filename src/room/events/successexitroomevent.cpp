#include "successexitroomevent.h"

namespace vz {

SuccessExitRoomEvent::SuccessExitRoomEvent(const QString &surveyURL)
    : RoomEvent(EVENT_SUCCESSEXITROOM), m_surveyURL(surveyURL)
{}

SuccessExitRoomEvent::~SuccessExitRoomEvent() = default;

} // namespace vz
