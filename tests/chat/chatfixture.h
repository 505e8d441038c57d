#pragma once

// A bare room view with its controllers, the main gateway on an open fake connection, a
// current user and a roster, in virtual time: the chat's notices are fed through the chat
// gateway's callbacks and its requests read from the connection's call log.

#include "chat/chatcontroller.h"
#include "chat/chatlinesmodel.h"
#include "chat/chatselectorcomponent.h"
#include "chat/chatwindow.h"
#include "chat/privatechatroomscomponent.h"
#include "gateway/fakenetconnection.h"
#include "platform/time/virtualtime.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

enum class Role { Student, Teacher, Admin };

class ChatFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The current user "me" (Zor Deru) with the given role, in the roster with "tea" (a
    // teacher, Ama Teo) and "stu" (a student, Ben Sol).
    void setUser(Role role);

    // The server's notices.
    void publicLine(const QString &from, const QString &text, int index,
                    const QString &name = QStringLiteral("Someone"));
    void conversation(const QJsonObject &c);
    void conversation(double id, const QString &from, const QString &to);
    void privateLine(const QJsonObject &line);
    void privateLine(double id, const QString &from, const QString &text, int index);
    void chatEnabled(bool enabled);

    // Types and sends on the shown tab.
    void type(const QString &text);
    void send(const QString &text);

    // Remote calls since the last call, as "method(arg, arg)".
    QStringList takeCalls();
    // A line's state: "arrived", "failed" or "pending".
    static QString state(const ChatLinesModel *list, int index);

    ChatSelectorComponent *selector() { return chat->selector(); }
    PrivateChatRoomsComponent *rooms() { return chat->privateChatsRooms(); }
    const ChatLinesModel *lines() const { return chat->PublicChatMessages(); }

    VirtualTime vt{1};
    FakeConnectionFactory connections;
    std::unique_ptr<RoomComponent> room;
    ChatWindow *chat = nullptr;
    MainMenuWindow *menu = nullptr;
    ChatController *controller = nullptr;
    size_t callsSeen = 0;
};

} // namespace vz::test
