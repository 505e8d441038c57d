/*
 * Feeds the pop-up's three rights from the current user. The getters read RoomContext at each call
 * and keep no copy, so the class only has to raise rightsChanged whenever their answers may
 * differ: when one of the user's rights changes, or when the user itself does.
 */
#include "permissionscomponent.h"

#include "gateway/entities/userdto.h"
#include "room/context/roomcontext.h"

namespace vz {

PermissionsComponent::PermissionsComponent(QQuickItem *parent) : UiItem(parent)
{
    connect(&RoomContext::Instance(), &RoomContext::CurrentUserChanged, this,
            &PermissionsComponent::followUser);
    followUser();
}

PermissionsComponent::~PermissionsComponent() = default;

void PermissionsComponent::followUser()
{
    // Without this, a user set a second time would be connected twice, and a replaced one could
    // still raise rightsChanged.
    for (const auto &c : std::as_const(m_userConnections))
        disconnect(c);
    m_userConnections.clear();
    if (UserDTO *user = RoomContext::currentUserObject()) {
        for (auto signal : {&UserDTO::IsAllowedToBroadcastAudioChanged,
                            &UserDTO::IsAllowedToWriteInWhiteboardChanged,
                            &UserDTO::IsAllowedToBroadcastAudioAndVideoChanged})
            m_userConnections << connect(user, signal, this, &PermissionsComponent::rightsChanged);
    }
    // Raised without a user too, as the rights then read false.
    Q_EMIT rightsChanged();
}

bool PermissionsComponent::audio() const
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsAllowedToBroadcastAudio();
}

bool PermissionsComponent::whiteboard() const
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsAllowedToWriteInWhiteboard();
}

bool PermissionsComponent::camera() const
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsAllowedToBroadcastAudioAndVideo();
}

} // namespace vz
