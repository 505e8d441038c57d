#pragma once

#include "roomevent.h"

namespace vz {

// "successExitRoom": the room was left; carries the after-meeting address (a null string when there
// is none, possibly empty).
class SuccessExitRoomEvent : public RoomEvent {
public:
    explicit SuccessExitRoomEvent(const QString &surveyURL);
    ~SuccessExitRoomEvent() override;

    const QString &SurveyURL() const { return m_surveyURL; }

private:
    QString m_surveyURL;
};

} // namespace vz
