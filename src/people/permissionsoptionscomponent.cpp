/*
 * Edits a working copy of one participant's rights and sends it as an event on Apply. The picked
 * row in m_user stays as it was picked while the toggles change m_rights, and toggles, Apply and
 * private chat do nothing until initializeOptions has set a row. Showing and hiding leave both
 * untouched; they share one effect slot, and m_shown tells which way the panel is heading.
 */
#include "permissionsoptionscomponent.h"

#include "chat/startprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"

namespace vz {

PermissionsOptionsComponent::PermissionsOptionsComponent(QQuickItem *parent) : UiItem(parent)
{
    m_rights.publicChat = true;
    setVisible(false);
}

PermissionsOptionsComponent::~PermissionsOptionsComponent() = default;

void PermissionsOptionsComponent::setRights(const ParticipantRow &row)
{
    m_rights.audioAndVideo = row.isAllowedToBroadcastAudioAndVideo;
    m_rights.audio = row.isAllowedToBroadcastAudio;
    m_rights.whiteboard = row.isAllowedToWriteInWhiteboard;
    m_rights.publicChat = row.isAllowedToPublicChat;
    m_applyEnabled = false;
    Q_EMIT stateChanged();
}

void PermissionsOptionsComponent::initializeOptions(const ParticipantRow &row)
{
    m_user = row;
    setRights(row);
}

void PermissionsOptionsComponent::restorePermissions()
{
    if (!m_user)
        return;
    // The roster's present rights, so that a refusal never undoes on screen a change another
    // teacher made since the pick.
    ParticipantRow rights = *m_user;
    if (const auto present = RoomContext::CurrentUsers().value(m_user->clientId))
        rights = ParticipantRow::fromParticipant(*present);
    setRights(rights);
}

void PermissionsOptionsComponent::showPermissions(qreal referenceWidth)
{
    // Kept even when the panel is already shown, because hidePermissions slides out to this width.
    m_referenceWidth = referenceWidth;
    Q_EMIT stateChanged();
    if (m_shown)
        return;
    m_shown = true;
    // With a reference width of 1000 and a panel 300 wide, x runs from 1000 to 700.
    setX(referenceWidth);
    // An earlier hide together with the list may have faded the panel to 0.
    setOpacity(1);
    setVisible(true);
    // openPermissionsOptions: in from the right edge until the panel's right edge meets it.
    m_effect.play(Effect::move(this, QPointF(referenceWidth - width(), y()), SlideEffectMs,
                               QEasingCurve::OutCubic),
                  nullptr);
}

void PermissionsOptionsComponent::hideWith(Effect *effect)
{
    // Cleared as the effect starts, not in its callback, so a second hide does nothing and a
    // showPermissions during the hiding is not turned away.
    m_shown = false;
    m_effect.play(effect, [this] { setVisible(false); });
}

void PermissionsOptionsComponent::hidePermissions()
{
    if (!m_shown)
        return;
    // closePermissionsOptions: back out beyond the right edge.
    hideWith(
        Effect::move(this, QPointF(m_referenceWidth, y()), SlideEffectMs, QEasingCurve::InCubic));
}

void PermissionsOptionsComponent::hidePermissionsWithParticipantsList()
{
    if (!m_shown)
        return;
    // closePermissionsWithParticipantsList: fades out with the list.
    hideWith(Effect::fade(this, 0, FadeEffectMs));
}

void PermissionsOptionsComponent::hidePermissionsOfClient(const QString &clientId)
{
    if (m_user && m_shown && m_user->clientId == clientId)
        hidePermissions();
}

void PermissionsOptionsComponent::toggleTapped(Toggle which)
{
    // A teacher's rights are locked.
    if (!m_user || m_user->isTeacher)
        return;
    switch (which) {
    case AudioAndVideo:
        m_rights.audioAndVideo = !m_rights.audioAndVideo;
        break;
    case AudioOnly:
        m_rights.audio = !m_rights.audio;
        break;
    case Whiteboard:
        m_rights.whiteboard = !m_rights.whiteboard;
        break;
    case PublicChat:
        m_rights.publicChat = !m_rights.publicChat;
        break;
    }
    // The rights are not compared with the picked ones: two taps on the same toggle restore its
    // value and still leave Apply enabled.
    m_applyEnabled = true;
    Q_EMIT stateChanged();
}

void PermissionsOptionsComponent::applyTapped()
{
    if (!m_applyEnabled || !m_user)
        return;
    // Disabled before the event goes out, so another tap on Apply sends nothing until a toggle is
    // tapped again.
    m_applyEnabled = false;
    Q_EMIT stateChanged();
    dispatchEvent(GiveFloorEvent(m_user->clientId, m_user->isAllowedToBroadcastAudioAndVideo,
                                 m_user->isAllowedToBroadcastAudio, m_rights));
}

void PermissionsOptionsComponent::startPrivateChatTapped()
{
    if (m_user)
        dispatchEvent(StartPrivateChatEvent(m_user->clientId));
}

} // namespace vz
