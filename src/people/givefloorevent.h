#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "giveFloor": the teacher applied new rights for a participant on the permission panel. Not
// bubbling. Carries the participant's client id, the participant's present rights and the
// requested ones.
class GiveFloorEvent : public Event {
public:
    static inline const QString EVENT_GIVEFLOOR = QStringLiteral("giveFloor");

    struct Rights {
        bool audioAndVideo = false;
        bool audio = false;
        bool whiteboard = false;
        bool publicChat = false;
    };

    GiveFloorEvent(const QString &userClientId, bool userIsAllowedToBroadcastAudioAndVideo,
                   bool userIsAllowedToBroadcastAudio, const Rights &requested);
    ~GiveFloorEvent() override;

    const QString &UserClientId() const { return m_userClientId; }
    bool UserIsAllowedToBroadcastAudioAndVideo() const { return m_userAudioAndVideo; }
    bool UserIsAllowedToBroadcastAudio() const { return m_userAudio; }
    bool AllowAudioAndVideo() const { return m_requested.audioAndVideo; }
    bool AllowAudio() const { return m_requested.audio; }
    bool AllowWhiteboard() const { return m_requested.whiteboard; }
    bool AllowPublicChat() const { return m_requested.publicChat; }

private:
    QString m_userClientId;
    bool m_userAudioAndVideo;
    bool m_userAudio;
    Rights m_requested;
};

} // namespace vz
