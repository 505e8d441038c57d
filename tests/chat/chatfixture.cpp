/*
 * Runs a room view's chat against in-memory gateways. SetUp resets the shared room context, opens
 * the main gateway on the fake connection and then builds the room. From there a test pushes
 * server notices straight into the ChatGateway singleton, acts as the user through the chat
 * window, and reads the resulting requests back with takeCalls. RoomContext and the gateways are
 * process-wide, so TearDown has to undo them before the next test starts. The roster ids "me",
 * "tea" and "stu" tie the helpers together: the notices name their senders by them.
 */
#include "chatfixture.h"

#include "chatroomparts.h"

#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "room/context/roomcontext.h"
#include "support/fakemaingateway.h"

namespace vz::test {

namespace {

// The three flags are derived from one role, so exactly one of them is true in the entry.
std::shared_ptr<ParticipantUserDTO> participant(const char *id, const char *first, const char *last,
                                                Role role)
{
    return std::make_shared<ParticipantUserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QLatin1String(id)},
        {QStringLiteral("firstName"), QLatin1String(first)},
        {QStringLiteral("lastName"), QLatin1String(last)},
        {QStringLiteral("isTeacher"), role == Role::Teacher},
        {QStringLiteral("isAdmin"), role == Role::Admin},
        {QStringLiteral("isStudent"), role == Role::Student},
    });
}

} // namespace

void ChatFixture::SetUp()
{
    // The context is static, so users and switches left by an earlier test would otherwise be seen
    // while the room is built.
    RoomContext::resetForTesting();
    openMainGateway(connections);

    room = makeChatRoom(chat, menu);
    controller = room->chatController();
    // A failed assertion returns from SetUp here, before the user, the focus and the call log are
    // prepared.
    ASSERT_TRUE(controller);
    setUser(Role::Student);
    chat->setIsOnFocus(true);
    // Discards the calls made during construction by moving callsSeen to the end of the log, so a
    // test's first takeCalls returns its own requests.
    takeCalls();
}

void ChatFixture::TearDown()
{
    // The room goes first, while the gateway and the context it works with are still there. Work
    // posted by the destruction and the close is then run, and the context is reset last so that
    // this work cannot leave anything in it.
    room.reset();
    ZymGateway::Instance().close();
    VirtualTime::flushPosted();
    RoomContext::resetForTesting();
}

void ChatFixture::setUser(Role role)
{
    // The current user and the roster entry "me" are built from the same id, name and role, so
    // both ways of looking the user up agree. A second call replaces both, which lets a test
    // change role midway.
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("me")},
        {QStringLiteral("firstName"), QStringLiteral("Zor")},
        {QStringLiteral("lastName"), QStringLiteral("Deru")},
        {QStringLiteral("isTeacher"), role == Role::Teacher},
        {QStringLiteral("isAdmin"), role == Role::Admin},
        {QStringLiteral("isStudent"), role == Role::Student},
    }));
    RoomContext::ParticipantMap roster;
    roster.insert(QStringLiteral("me"), participant("me", "Zor", "Deru", role));
    roster.insert(QStringLiteral("tea"), participant("tea", "Ama", "Teo", Role::Teacher));
    roster.insert(QStringLiteral("stu"), participant("stu", "Ben", "Sol", Role::Student));
    RoomContext::setCurrentUsers(roster);
}

void ChatFixture::publicLine(const QString &from, const QString &text, int index,
                             const QString &name)
{
    ChatGateway::Instance().notifyNewPublicChatMessage(QJsonObject{
        {QStringLiteral("text"), text},
        {QStringLiteral("messageIndex"), index},
        {QStringLiteral("userFromClientId"), from},
        {QStringLiteral("userFromDisplayName"), name},
    });
}

void ChatFixture::conversation(const QJsonObject &c)
{
    ChatGateway::Instance().notifyNewChatConversation(c);
}

void ChatFixture::conversation(double id, const QString &from, const QString &to)
{
    // An id other than "me" or "tea" falls through to Ben Sol, so a test with a further
    // participant should pass its own JSON object instead.
    auto nameOf = [](const QString &client) {
        return client == QLatin1String("me")    ? QStringLiteral("Zor Deru")
               : client == QLatin1String("tea") ? QStringLiteral("Ama Teo")
                                                : QStringLiteral("Ben Sol");
    };
    conversation(QJsonObject{{QStringLiteral("id"), id},
                             {QStringLiteral("fromClientId"), from},
                             {QStringLiteral("fromUserName"), nameOf(from)},
                             {QStringLiteral("toClientId"), to},
                             {QStringLiteral("toUserName"), nameOf(to)}});
}

void ChatFixture::privateLine(const QJsonObject &line)
{
    ChatGateway::Instance().notifyNewChatMessage(line);
}

void ChatFixture::privateLine(double id, const QString &from, const QString &text, int index)
{
    privateLine(QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("fromClientId"), from},
                            {QStringLiteral("text"), text},
                            {QStringLiteral("messageIndex"), index}});
}

void ChatFixture::chatEnabled(bool enabled)
{
    if (enabled)
        ChatGateway::Instance().notifyPublicChatEnabledCommand();
    else
        ChatGateway::Instance().notifyPublicChatDisabledCommand();
}

void ChatFixture::type(const QString &text)
{
    chat->setInputText(text);
}

void ChatFixture::send(const QString &text)
{
    // sendMessage takes no text; it works from the input field, which therefore has to be filled
    // first.
    type(text);
    chat->sendMessage();
}

QStringList ChatFixture::takeCalls()
{
    QStringList out;
    const auto &calls = connections.lastRecord().calls;
    // callsSeen is a member, so reading resumes where the last call stopped. With 3 calls seen and
    // 5 in the log, entries 3 and 4 are read and callsSeen ends at 5. Calls outside
    // "conversation." are skipped but still count as seen.
    for (; callsSeen < calls.size(); ++callsSeen) {
        const auto &call = calls[callsSeen];
        if (!call.method.startsWith(QLatin1String("conversation.")))
            continue;
        QStringList args;
        for (const amf::Value &arg : call.args)
            args << arg.debugString(8);
        // Arguments are joined in call order, and a call without arguments comes out as
        // "method()".
        out << call.method + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out;
}

QString ChatFixture::state(const ChatLinesModel *list, int index)
{
    // A missing list and an index without a line both read as "none", so a test can ask before the
    // line exists.
    const ChatLine *line = list ? list->at(index) : nullptr;
    if (!line)
        return QStringLiteral("none");
    // The error flag is tested before Arrived, so a line carrying both reads as "failed".
    if (line->ErrorOnMessage)
        return QStringLiteral("failed");
    return line->Arrived ? QStringLiteral("arrived") : QStringLiteral("pending");
}

} // namespace vz::test
