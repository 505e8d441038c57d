#pragma once

#include "overlaybasecomponent.h"
#include "platform/ui/propertymacros.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

namespace vz {

class Effect;

// The room's modal pop-up: a dimming block-out over its owner, a box with a title bar, a message
// or a custom content and OK and Cancel buttons, opened and closed with fades, and a queue of
// follow-up set-ups through which one pop-up shows several notices in turn.
//
// The opener fills it (texts, buttons, "onOk"/"onCancel" listeners, content), then calls open()
// with the room view as owner. The pop-up never closes itself: its listeners decide. close()
// answers true when the pop-up is finished (the opener forgets it; it fades out by itself and
// emits closed() once it is off its owner) and false when it now shows the next queued set-up.
//
// Life: made -> opening (counts as open, block-out fading in, not yet placed) -> shown (placed
// on the owner, topmost, box opaque) -> closing (box hidden, block-out fading out, takes no
// taps) -> closed (off the owner, not open). A closed pop-up is never opened again.
//
// The skin binds the block-out's opacity to blockOutAlpha and the box's to contentAlpha, and
// calls okTapped()/cancelTapped() from its buttons.
class PopUpComponent : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT

    VZ_OBSERVABLE(QString, MessageTitle, messageTitle, QString())
    VZ_OBSERVABLE(QString, MessageText, messageText, QStringLiteral(""))
    VZ_OBSERVABLE(bool, ShowOKButton, showOKButton, false)
    VZ_OBSERVABLE(bool, ShowCancelButton, showCancelButton, false)
    VZ_OBSERVABLE(QString, OkButtonText, okButtonText, QString())
    VZ_OBSERVABLE(QString, CancelButtonText, cancelButtonText, QString())
    VZ_OBSERVABLE(bool, OkButtonWithLoading, okButtonWithLoading, false)
    VZ_OBSERVABLE(qreal, ModalBlockOutAlpha, modalBlockOutAlpha, 0.8)
    VZ_OBSERVABLE(qreal, PopupWidthFactor, popupWidthFactor, 0.5)

    Q_PROPERTY(qreal PopupWidth READ PopupWidth NOTIFY PopupWidthChanged)
    Q_PROPERTY(qreal popupWidth READ PopupWidth NOTIFY PopupWidthChanged)
    Q_PROPERTY(bool IsOpen READ IsOpen NOTIFY IsOpenChanged)
    Q_PROPERTY(QString Type READ Type NOTIFY TypeChanged)
    Q_PROPERTY(bool IsWaitingForAction READ IsWaitingForAction NOTIFY IsWaitingForActionChanged)

    // For the skin.
    Q_PROPERTY(
        qreal blockOutAlpha READ blockOutAlpha WRITE setBlockOutAlpha NOTIFY blockOutAlphaChanged)
    Q_PROPERTY(qreal contentAlpha READ contentAlpha NOTIFY contentAlphaChanged)
    Q_PROPERTY(bool customContentVisible READ customContentVisible NOTIFY customContentChanged)
    Q_PROPERTY(bool customContentInLayout READ customContentInLayout NOTIFY customContentChanged)
    Q_PROPERTY(bool messageCollapsed READ messageCollapsed NOTIFY messageCollapsedChanged)
    Q_PROPERTY(bool okLoading READ okLoading NOTIFY buttonsStateChanged)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY buttonsStateChanged)

public:
    static inline const QString HELP_POPUP = QStringLiteral("HelpPopup");
    static inline const QString EXIT_ROOM_POPUP = QStringLiteral("ExitRoom");
    static inline const QString ROOM_CLOSED_POPUP = QStringLiteral("RoomClosed");
    static inline const QString NEW_CONNECTION_POPUP = QStringLiteral("NewConnectionPopup");
    static inline const QString BROADCAST_CONFIG_POPUP = QStringLiteral("BroadcastConfigPopup");
    static inline const QString PERMISSIONS_CHANGE_POPUP = QStringLiteral("PermissionsChangePopup");
    static inline const QString GENERIC_MESSAGE_POPUP = QStringLiteral("GenericMessagePopup");
    static inline const QString BREAKOUT_ROOMS_POPUP = QStringLiteral("BreakoutRoomsPopup");

    static inline const QString EVENT_ONOK = QStringLiteral("onOk");
    static inline const QString EVENT_ONCANCEL = QStringLiteral("onCancel");

    // The fade of the block-out, FastAnimationDuration.
    static constexpr int FadeDurationMs = 200;

    enum class Stage { Made, Opening, Shown, Closing, Closed };

    explicit PopUpComponent(QQuickItem *parent = nullptr);
    ~PopUpComponent() override;

    Q_INVOKABLE void open(QQuickItem *owner, const QString &type, bool modal = false,
                          bool actionRequired = false);
    Q_INVOKABLE bool close(bool force = false);
    // Shows `content` in place of the message. The pop-up does not take ownership: the maker
    // keeps (or parents) it and may hand it in again later.
    Q_INVOKABLE void addContent(QQuickItem *content, bool actionRequired = false);
    Q_INVOKABLE void cleanContent();
    void addNextPopupCallback(std::function<void()> setUp);
    Q_INVOKABLE void clearPopupCallbacks();
    // Undoes OK's loading look and enables both buttons; every set-up of a notice starts so.
    void resetButtons();

    bool IsOpen() const { return m_popupOpened; }
    QString Type() const { return m_notificationType; }
    bool IsWaitingForAction() const { return m_popupOpened && m_actionRequired; }
    qreal PopupWidth() const { return m_popupWidth; }

    Stage stage() const { return m_stage; }
    QQuickItem *customContent() const { return m_customContent; }
    QQuickItem *popupOwner() const { return m_popupOwner; }
    int queuedSetUps() const { return int(m_nextPopupCallbackList.size()); }

    qreal blockOutAlpha() const { return m_blockOutAlpha; }
    void setBlockOutAlpha(qreal alpha);
    qreal contentAlpha() const { return m_contentAlpha; }
    bool customContentVisible() const { return m_customContentVisible; }
    bool customContentInLayout() const { return m_customContentInLayout; }
    bool messageCollapsed() const { return m_messageCollapsed; }
    bool okLoading() const { return m_okLoading; }
    bool buttonsEnabled() const { return m_buttonsEnabled; }

    // The buttons' taps, from the skin (or a test).
    Q_INVOKABLE void okTapped();
    Q_INVOKABLE void cancelTapped();

Q_SIGNALS:
    void PopupWidthChanged();
    void IsOpenChanged();
    void TypeChanged();
    void IsWaitingForActionChanged();
    void blockOutAlphaChanged();
    void contentAlphaChanged();
    void customContentChanged();
    void messageCollapsedChanged();
    void buttonsStateChanged();
    // The close has finished: the pop-up is off its owner and no longer open.
    void closed();

protected:
    bool followsVisibility() const override { return false; }

private:
    void setPopupWidth(qreal width);
    void setContentAlpha(qreal alpha);
    void setPopupOpened(bool opened);
    void setActionRequired(bool required);
    void setCustomContentArea(bool visible, bool inLayout);
    void placeOnOwner();
    void removeFromOwner();
    void followOwnerSize();
    void fadeInEnded();
    void fadeOutEnded();

    Stage m_stage = Stage::Made;
    qreal m_popupWidth = 0;
    QPointer<QQuickItem> m_customContent;
    QPointer<QQuickItem> m_popupOwner;
    bool m_popupOpened = false;
    bool m_actionRequired = false;
    QString m_notificationType = QStringLiteral("");
    std::deque<std::function<void()>> m_nextPopupCallbackList;

    qreal m_blockOutAlpha = 0;
    qreal m_contentAlpha = 0;
    bool m_customContentVisible = false;
    bool m_customContentInLayout = false;
    bool m_messageCollapsed = false;
    bool m_okLoading = false;
    bool m_buttonsEnabled = true;

    QPointer<Effect> m_fadeIn;
    QPointer<Effect> m_fadeOut;
    QMetaObject::Connection m_ownerWidth;
    QMetaObject::Connection m_ownerHeight;
};

} // namespace vz
