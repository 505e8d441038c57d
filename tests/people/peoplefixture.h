#pragma once

// A bare room view with the parts the participants feature uses (the chat window, the
// participant list and the permission panel), in virtual time, its gateway on a fake
// connection, and QAbstractItemModelTester watching the list's model and filter.

#include "chat/chatwindow.h"
#include "gateway/fakenetconnection.h"
#include "people/participantscontroller.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "platform/time/virtualtime.h"
#include "room/components/roomcomponent.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

class PeopleFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A participant record as the server sends it: "T" in `flags` makes a teacher, "S" a
    // student, "A" an admin, "H" a raised hand; first name = id, last name "X".
    static std::shared_ptr<ParticipantUserDTO> participant(const QString &id,
                                                           const QString &flags = "S",
                                                           double roomId = -1,
                                                           QJsonObject extra = {});
    // The current user, or none for an empty id.
    static void setCurrentUser(const QString &id, const QString &flags = "S", double roomId = -1);

    // The notices, raised on the main gateway.
    void current(const QStringList &specs);
    void joins(const std::shared_ptr<ParticipantUserDTO> &p);
    void leaves(const QString &id);
    void status(const std::shared_ptr<ParticipantUserDTO> &p);
    void handLowered(const QString &id);

    // Client ids in source order / as the list shows them.
    QStringList sourceIds() const;
    QStringList shownIds() const;
    // The events the list and the panel raised since the last call ("type:payload").
    QStringList takeEvents();
    // The remote calls sent since the last call ("method(args)").
    QStringList takeCalls();

    VirtualTime vt{1};
    FakeConnectionFactory connections;
    std::unique_ptr<RoomComponent> room;
    ChatWindow *chat = nullptr;
    ParticipantsListWindow *list = nullptr;
    PermissionsOptionsComponent *panel = nullptr;
    ParticipantsController *controller = nullptr;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> filterTester;
    QStringList events;
    std::size_t callsSeen = 0;
};

} // namespace vz::test
