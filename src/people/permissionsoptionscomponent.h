#pragma once

#include "effectslot.h"
#include "givefloorevent.h"
#include "participantrow.h"
#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vz {

class Effect;

// The teacher's permission panel (the room view's permissionSettings): one participant's four
// rights as toggles (audio and video, audio only, whiteboard, public chat), an Apply that
// raises "giveFloor" once a toggle was tapped, and a control that raises "startPrivateChat"
// with the participant. It slides in over the participant list when a teacher picks a row and
// shows that row record (`user`). A teacher's rights are locked: toggle taps do nothing, while
// the private-chat control still works.
class PermissionsOptionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool audioAndVideo READ audioAndVideo NOTIFY stateChanged)
    Q_PROPERTY(bool audioOnly READ audioOnly NOTIFY stateChanged)
    Q_PROPERTY(bool whiteboard READ whiteboard NOTIFY stateChanged)
    Q_PROPERTY(bool publicChat READ publicChat NOTIFY stateChanged)
    Q_PROPERTY(bool isApplyPermissionsEnabled READ isApplyPermissionsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY stateChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY stateChanged)
    Q_PROPERTY(qreal referenceWidth READ referenceWidth NOTIFY stateChanged)

public:
    enum Toggle { AudioAndVideo, AudioOnly, Whiteboard, PublicChat };
    Q_ENUM(Toggle)

    static constexpr int SlideEffectMs = 300;
    static constexpr int FadeEffectMs = 200;

    explicit PermissionsOptionsComponent(QQuickItem *parent = nullptr);
    ~PermissionsOptionsComponent() override;

    // Makes the row the shown participant: Apply disabled, the toggles from its rights.
    void initializeOptions(const ParticipantRow &row);
    // Hidden: placed with its left edge at `referenceWidth` and slid in. Shown: only the
    // width is kept.
    void showPermissions(qreal referenceWidth);
    // Hides with the panel's own effect; nothing while hidden.
    void hidePermissions();
    // Hides with the effect that runs beside the closing participant list.
    void hidePermissionsWithParticipantsList();
    // Hides (as hidePermissions) only while it shows that participant.
    void hidePermissionsOfClient(const QString &clientId);
    // The toggles back to the shown participant's rights as the roster holds them now (the
    // picked row's when the roster no longer has it), Apply disabled. Nothing before any pick.
    Q_INVOKABLE void restorePermissions();

    const std::optional<ParticipantRow> &user() const { return m_user; }
    bool audioAndVideo() const { return m_rights.audioAndVideo; }
    bool audioOnly() const { return m_rights.audio; }
    bool whiteboard() const { return m_rights.whiteboard; }
    bool publicChat() const { return m_rights.publicChat; }
    bool isApplyPermissionsEnabled() const { return m_applyEnabled; }
    bool isLocked() const { return m_user && m_user->isTeacher; }
    QString userName() const { return m_user ? m_user->userName : QString(); }
    qreal referenceWidth() const { return m_referenceWidth; }
    // Shown, or sliding in; false once a hiding effect started.
    bool isShown() const { return m_shown; }

    // --- input (from the skin) ---------------------------------------------------------------
    Q_INVOKABLE void toggleTapped(vz::PermissionsOptionsComponent::Toggle which);
    Q_INVOKABLE void applyTapped();
    Q_INVOKABLE void startPrivateChatTapped();

Q_SIGNALS:
    void stateChanged();

private:
    void setRights(const ParticipantRow &row);
    void hideWith(Effect *effect);

    std::optional<ParticipantRow> m_user;
    GiveFloorEvent::Rights m_rights;
    bool m_applyEnabled = false;
    bool m_shown = false;
    qreal m_referenceWidth = 0;
    EffectSlot m_effect;
};

} // namespace vz
