#pragma once

#include "effectslot.h"
#include "participantrow.h"
#include "participantsfiltermodel.h"
#include "participantslistmodel.h"
#include "platform/time/timer.h"
#include "room/components/overlaybasecomponent.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vz {

class Effect;
class ParticipantUserDTO;

// The participant list overlay (the room view's participantsListWindow): one row per
// participant, in two modes. The general list (opened from the main menu) lets a teacher pick
// a participant for the permission panel; the partner selection (opened from the chat) lets
// the user pick the partner of a new private conversation and raises "startPrivateChat".
//
// The window shows while ShowingParticipantsList or ShowingPrivateChatParticipantSelectionList
// of RoomContext is set; it writes both flags itself. Rows: `model()` holds them in source
// order, `rows` (the filter in front of it) is what the list shows. The selection is kept by
// client id, so a refilter or a row change never moves it to another participant.
//
// Events it dispatches (none bubbles): "notifyUserSelected", "notifyPermitionsSettings",
// "notifyPermitionsWithParticipantsList" and "startPrivateChat".
class ParticipantsListWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool IsChatSelectionModeActive READ IsChatSelectionModeActive NOTIFY
                   IsChatSelectionModeActiveChanged)
    Q_PROPERTY(bool isChatSelectionModeActive READ IsChatSelectionModeActive NOTIFY
                   IsChatSelectionModeActiveChanged)
    Q_PROPERTY(QString selectedClientId READ selectedClientId NOTIFY selectionChanged)
    // The shown row of the selection, -1 when none shows.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    static constexpr int OpenEffectMs = 200;
    static constexpr int CloseEffectMs = 200;
    static constexpr int SlideEffectMs = 300;
    // The wait before the partner selection shows.
    static constexpr int PrivateChatListDelayMs = 200;

    explicit ParticipantsListWindow(QQuickItem *parent = nullptr);
    ~ParticipantsListWindow() override;

    // --- operations ------------------------------------------------------------------------

    // General mode, rows refiltered, the open effect; ShowingParticipantsList on at once.
    Q_INVOKABLE void initParticipantsList();
    // The close effect; at its end ShowingParticipantsList off and no selection.
    Q_INVOKABLE void closeParticipantsList();
    // Partner-selection mode, rows refiltered, the container put aside; 200 ms later
    // ShowingPrivateChatParticipantSelectionList on and the slide-in. A second call within the
    // wait starts the wait again instead of adding an opening.
    Q_INVOKABLE void initPrivateChatParticipantSelectionList();
    // The close effect; at its end ShowingPrivateChatParticipantSelectionList off. Within the
    // 200 ms wait it cancels the opening instead.
    Q_INVOKABLE void closePrivateChatParticipantSelectionList();

    // Places a row for the participant (see ParticipantsListModel).
    void addParticipant(const ParticipantUserDTO &participant);
    // Removes the first row with that client id, shown or not.
    void removeParticipant(const QString &clientId);
    // Replaces the row of that client id where it stands, or places one when there is none.
    void updateParticipant(const ParticipantUserDTO &participant);
    // Every row built again from the roster (CurrentUsers of RoomContext), in its order.
    void updateParticipantsList();
    // No rows, no selection, no remembered participant.
    void clearList();
    // Puts the filter of the current mode in force.
    void refreshList();

    // --- state -----------------------------------------------------------------------------

    bool IsChatSelectionModeActive() const { return m_chatSelectionMode; }
    // The participant last picked by the teacher; none at first.
    const std::optional<ParticipantRow> &userSelected() const { return m_userSelected; }
    QString selectedClientId() const { return m_selectedClientId; }
    int selectedIndex() const;
    // Selects the shown row (-1: no selection).
    void setSelectedIndex(int shownRow);
    void clearSelection();

    QAbstractItemModel *rows() const { return m_filter; }
    ParticipantsFilterModel *filterModel() const { return m_filter; }
    ParticipantsListModel *model() const { return m_model; }
    // Whether the partner selection waits to show.
    bool isPrivateChatListPending() const { return m_pendingOpen != 0; }

    // --- input (from the skin) ---------------------------------------------------------------

    // A tap on the list: on a shown row, or -1 beside every row.
    Q_INVOKABLE void listTapped(int shownRow);
    // The window's close control.
    Q_INVOKABLE void closeTapped();

Q_SIGNALS:
    void IsChatSelectionModeActiveChanged();
    void selectionChanged();

protected:
    void partsReady() override;

private:
    void setChatSelectionMode(bool on);
    void setSelectedClientId(const QString &clientId);
    void rowsChanged();
    void updateShowing();
    void cancelPendingOpen();
    QQuickItem *container() const;

    ParticipantsListModel *m_model = nullptr;
    ParticipantsFilterModel *m_filter = nullptr;
    bool m_chatSelectionMode = true;
    QString m_selectedClientId;
    std::optional<ParticipantRow> m_userSelected;
    QPointer<QQuickItem> m_container;
    EffectSlot m_effect;
    TaskId m_pendingOpen = 0;
};

} // namespace vz
