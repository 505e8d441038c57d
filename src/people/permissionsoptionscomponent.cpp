#include "permissionsoptionscomponent.h"

#include "gateway/entities/participantuserdto.h"

namespace vz {

PermissionsOptionsComponent::PermissionsOptionsComponent(QQuickItem *parent) : UiItem(parent) {}

PermissionsOptionsComponent::~PermissionsOptionsComponent() = default;

void PermissionsOptionsComponent::setUser(std::shared_ptr<ParticipantUserDTO> user)
{
    m_user = std::move(user);
    restorePermissions();
}

void PermissionsOptionsComponent::restorePermissions()
{
    if (!m_user)
        return;
    m_applyEnabled = false;
    m_switches.audioAndVideo = m_user->IsAllowedToBroadcastAudioAndVideo();
    m_switches.audio = m_user->IsAllowedToBroadcastAudio();
    m_switches.whiteboard = m_user->IsAllowedToWriteInWhiteboard();
    m_switches.publicChat = m_user->IsAllowedToPublicChat();
    Q_EMIT stateChanged();
}

void PermissionsOptionsComponent::toggle(bool &which, bool value)
{
    if (which == value)
        return;
    which = value;
    m_applyEnabled = true;
    Q_EMIT stateChanged();
}

void PermissionsOptionsComponent::setAllowAudioAndVideo(bool allow)
{
    toggle(m_switches.audioAndVideo, allow);
}

void PermissionsOptionsComponent::setAllowAudio(bool allow)
{
    toggle(m_switches.audio, allow);
}

void PermissionsOptionsComponent::setAllowWhiteboard(bool allow)
{
    toggle(m_switches.whiteboard, allow);
}

void PermissionsOptionsComponent::setAllowPublicChat(bool allow)
{
    toggle(m_switches.publicChat, allow);
}

void PermissionsOptionsComponent::applyTapped()
{
    if (!m_applyEnabled || !m_user)
        return;
    m_applyEnabled = false;
    Q_EMIT stateChanged();
    dispatchEvent(GiveFloorEvent(m_user->ClientId(), m_user->IsAllowedToBroadcastAudioAndVideo(),
                                 m_user->IsAllowedToBroadcastAudio(), m_switches));
}

} // namespace vz
