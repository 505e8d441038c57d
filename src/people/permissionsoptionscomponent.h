#pragma once

#include "givefloorevent.h"
#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vz {

class ParticipantUserDTO;

// The teacher's permission panel (the room view's permissionSettings): four switches (audio
// and video, audio only, whiteboard, public chat) for the participant it shows, and an apply
// area that raises "giveFloor" once a switch was toggled (apply is disabled again then).
class PermissionsOptionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool applyEnabled READ applyEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool allowAudioAndVideo READ allowAudioAndVideo WRITE setAllowAudioAndVideo NOTIFY
                   stateChanged)
    Q_PROPERTY(bool allowAudio READ allowAudio WRITE setAllowAudio NOTIFY stateChanged)
    Q_PROPERTY(
        bool allowWhiteboard READ allowWhiteboard WRITE setAllowWhiteboard NOTIFY stateChanged)
    Q_PROPERTY(
        bool allowPublicChat READ allowPublicChat WRITE setAllowPublicChat NOTIFY stateChanged)

public:
    explicit PermissionsOptionsComponent(QQuickItem *parent = nullptr);
    ~PermissionsOptionsComponent() override;

    // The participant shown; none at first.
    const std::shared_ptr<ParticipantUserDTO> &user() const { return m_user; }
    void setUser(std::shared_ptr<ParticipantUserDTO> user);

    // Disables apply and puts the switches back to the shown participant's present rights.
    // Nothing happens while no participant is shown.
    Q_INVOKABLE void restorePermissions();

    bool applyEnabled() const { return m_applyEnabled; }
    bool allowAudioAndVideo() const { return m_switches.audioAndVideo; }
    bool allowAudio() const { return m_switches.audio; }
    bool allowWhiteboard() const { return m_switches.whiteboard; }
    bool allowPublicChat() const { return m_switches.publicChat; }
    // A toggle by the teacher enables apply.
    void setAllowAudioAndVideo(bool allow);
    void setAllowAudio(bool allow);
    void setAllowWhiteboard(bool allow);
    void setAllowPublicChat(bool allow);

    // The apply area was tapped (from the skin).
    Q_INVOKABLE void applyTapped();

Q_SIGNALS:
    void stateChanged();

private:
    void toggle(bool &which, bool value);

    std::shared_ptr<ParticipantUserDTO> m_user;
    GiveFloorEvent::Rights m_switches;
    bool m_applyEnabled = false;
};

} // namespace vz
