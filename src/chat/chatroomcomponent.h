#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QColor>

namespace vz {

// One conversation tile: the partner's name, the latest line and the unread count. A tap on
// its body raises "notifyChatRoomSelected"; a tap on its close icon plays the removal effect,
// at whose end it raises "notifyChatRoomClosed". Made inside a PrivateChatRoomsComponent, it
// reports to that component.
class ChatRoomComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(double, ChatRoomId, chatRoomId, 0)
    VZ_OBSERVABLE(QString, UserName, userName, QString())
    VZ_OBSERVABLE(QColor, UserNameColor, userNameColor, QColor())
    VZ_OBSERVABLE(QString, LastMessage, lastMessage, QString())
    VZ_OBSERVABLE(int, UnreadMessages, unreadMessages, 0)

public:
    static constexpr int RemoveRoomDurationMs = 250;

    explicit ChatRoomComponent(QQuickItem *parent = nullptr);
    ~ChatRoomComponent() override;

    Q_INVOKABLE void tapBody();
    Q_INVOKABLE void tapClose();
    // The removal effect; at its end the tile raises "notifyChatRoomClosed".
    void removeRoom();

protected:
    void partsReady() override;

private:
    bool m_removing = false;
};

} // namespace vz
