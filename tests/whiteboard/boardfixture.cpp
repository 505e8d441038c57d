/*
 * Starts and ends each whiteboard test with a reset room context, so no user or board state leaks
 * into the next, and starts it with a user who may write.
 */
#include "boardfixture.h"

#include "gateway/entities/userdto.h"
#include "room/context/roomcontext.h"

#include <QJsonObject>

namespace vz::test {

BoardTest::BoardTest()
{
    RoomContext::resetForTesting();
    writer(true);
}

BoardTest::~BoardTest()
{
    RoomContext::resetForTesting();
}

void BoardTest::writer(bool allowed)
{
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), allowed},
    }));
}

void BoardTest::record(EventDispatcher &on, const QStringList &types)
{
    for (const QString &type : types) {
        // The time is read when the event fires: a type "x" raised at 250 is noted as "x@250".
        on.addEventListener(type, [this, type](Event &) {
            heard << QStringLiteral("%1@%2").arg(type).arg(vt.now());
        });
    }
}

} // namespace vz::test
