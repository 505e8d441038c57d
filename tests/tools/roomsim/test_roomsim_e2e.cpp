// The main gateway on the real connection against build/bin/roomsim over
// loopback: each test runs its own roomsim on an address of its own, reads
// what the gateway raised and what roomsim journalled.
#include "roomsimclient.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

// Builds one script rule from key and value pairs. The braces let a rule mix strings, numbers and
// arrays, as each value becomes a QJsonValue. A key given twice keeps its last value, since
// insert() replaces.
QJsonObject rule(std::initializer_list<std::pair<QString, QJsonValue>> entries)
{
    QJsonObject out;
    for (const auto &[key, value] : entries)
        out.insert(key, value);
    return out;
}

// Builds one room for setRooms(). A client that enters such a room as "Tea Cher" takes the teacher
// role from the roles map. With no script given, an empty array is written.
QJsonObject room(const QString &eventKey, const QJsonArray &script = {},
                 const QJsonObject &extra = {})
{
    QJsonObject out{{QStringLiteral("eventKey"), eventKey},
                    {QStringLiteral("roles"),
                     QJsonObject{{QStringLiteral("Tea Cher"), QStringLiteral("teacher")}}},
                    {QStringLiteral("script"), script}};
    // The extras go in last, so a key in extra replaces the default of the same name, for example
    // its own "script" or "roles".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Wraps the rooms in the top-level object that setRooms() takes. Their order counts: the tests
// pick a room by its place in this list, so the first is room 0 for connect() and rooms[0] in an
// error message.
QJsonObject rooms(std::initializer_list<QJsonObject> list)
{
    QJsonArray out;
    for (const QJsonObject &r : list)
        out.append(r);
    return {{QStringLiteral("rooms"), out}};
}

// The method name of each entry, in journal order. An entry without a method adds an empty string,
// so positions in the result match positions in the entries.
QStringList methods(const Entries &entries)
{
    QStringList out;
    for (const QJsonObject &e : entries)
        out << e.value(QLatin1String("method")).toString();
    return out;
}

// The JSON text of argument `index` of an invoke, parsed.
QJsonValue invokeArg(const QJsonObject &invoke, int index)
{
    // Each argument is journalled as a string holding JSON text, so it has to be parsed a second
    // time. An index past the end gives an empty text here, and then an undefined value from the
    // line below.
    const QString text = invoke.value(QLatin1String("args")).toArray().at(index).toString();
    // The brackets make a bare value such as "true" a complete JSON document, since the parser
    // expects an array or object at the top. The text "true" becomes the array ["true"], whose
    // element 0 is the argument.
    return QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]").array().at(0);
}

// One compact JSON line per entry, for failure messages. The tests stream it into the assertions,
// so it is built only when one fails.
std::string dump(const Entries &entries)
{
    std::string out;
    for (const QJsonObject &e : entries)
        out += QJsonDocument(e).toJson(QJsonDocument::Compact).toStdString() + "\n";
    return out;
}

} // namespace

// No setRooms() here, so roomsim serves its built-in demo room. The test follows one client from
// the launch link through the entry to its close, first by what the gateway raised and then by
// what the journal holds.
TEST(RoomsimE2E, TheDemoRoomTakesAClientInWithItsRecordsBeforeTheAnswer)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.100"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // A fatal check, because the lines below index the first link.
    ASSERT_EQ(roomsim.launchLinks().size(), 1);
    EXPECT_TRUE(roomsim.launchLinks()[0].startsWith(
        QStringLiteral("vantrelzym://?serverHost=127.0.0.100&appName=zym&lang=en-US&")));
    // The space in the name has to be percent-encoded for the link to stay a valid URL. The same
    // name is expected decoded, as "Zor Deru", in the connect parameters further down.
    EXPECT_TRUE(roomsim.launchLinks()[0].contains(QStringLiteral("displayName=Zor%20Deru")));
    EXPECT_EQ(roomsim.links(), QStringList{QStringLiteral("demo")});
    EXPECT_EQ(roomsim.joinServiceBase(),
              QStringLiteral("http://127.0.0.100:8080/OstrelService.svc/"));

    RoomsimClient client;
    client.connect(roomsim);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
    // The room's records come first and before the entry's answer, as the
    // entry logic needs them (the feature areas may send more in between).
    EXPECT_EQ(client.events.mid(0, 4).join(' '),
              "connectionSuccess GUIData setCurrentParticipant NotifyCurrentParticipants");
    // The entry is counted over the whole event list, since its position is not fixed: other
    // events may come between the records and the answer.
    EXPECT_EQ(client.count(GatewayEvent::EVENT_ROOMENTERED), 1);
    // Fatal, as everything below dereferences the user.
    ASSERT_TRUE(client.user);
    EXPECT_FALSE(client.user->IsTeacher());
    EXPECT_TRUE(client.user->IsStudent());
    EXPECT_EQ(client.user->FirstName(), "Zor");
    EXPECT_EQ(client.user->LastName(), "Deru");
    EXPECT_FALSE(client.user->BroadcastId().isEmpty());
    EXPECT_FALSE(client.user->SecurityToken().isEmpty());
    EXPECT_FALSE(client.user->SessionKey().isEmpty());
    // The login date is optional, so its presence is checked before it is dereferenced.
    ASSERT_TRUE(client.user->SessionLoginDate().has_value());
    // The distance is taken as an absolute value, so a date slightly before or after the present
    // passes. The limit is 60000 ms, one minute either way.
    EXPECT_LT(std::abs(client.user->SessionLoginDate()->msecsTo(QDateTime::currentDateTimeUtc())),
              60000);
    EXPECT_TRUE(client.user->CurrentClassRoom());
    EXPECT_EQ(client.branding.InstitutionLogoURL,
              QStringLiteral("http://127.0.0.100:8080/images/logo.png"));
    // The client itself, then the participants the demo room plays itself.
    QStringList rosterIds;
    for (const auto &p : client.roster)
        rosterIds << p->ClientId();
    // The order is part of the check: the client's own record comes first, then the three scripted
    // ones.
    EXPECT_EQ(rosterIds, (QStringList{client.user->ClientId(), "scripted-eli", "scripted-sam",
                                      "scripted-lou"}));

    // Every callback answered.
    ASSERT_TRUE(roomsim.waitForJournal([&](const Entries &) {
        // The client's answers travel back on their own time, so the entered event does not mean
        // they are journalled yet. Both lists are read again on each try until they are equally
        // long. Two empty lists would match too, which the minimum of three invokes below rules
        // out.
        return roomsim.journal(QStringLiteral("result")).size() ==
               roomsim.journal(QStringLiteral("invoke")).size();
    })) << dump(roomsim.journal());
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 1);
    const QJsonObject &connect = connects[0];
    EXPECT_EQ(connect["client"].toInt(), 1);
    EXPECT_EQ(connect["app"].toString(), roomsim.roomPath());
    // The path is also spelled out in full, so a change that altered both the journal and
    // roomPath() in the same way would still be noticed.
    EXPECT_EQ(connect["app"].toString(), QStringLiteral("zym/demo/vantrelzym/demo-room"));
    EXPECT_EQ(connect["tcUrl"].toString(),
              QStringLiteral("rtmp://127.0.0.100:1935/zym/demo/vantrelzym/demo-room"));
    EXPECT_EQ(connect["clientId"].toString(), client.user->ClientId());
    const QJsonObject params = connect["params"].toObject();
    // A parameter added to or lost from the client's connect changes this count, and the failure
    // prints the whole set.
    EXPECT_EQ(params.keys().size(), 13) << QJsonDocument(params).toJson().toStdString();
    EXPECT_EQ(params["displayName"].toString(), "Zor Deru");
    EXPECT_EQ(params["userSecurityToken"].toString(), "demo-token");
    // The flag travels as the text "true". A JSON boolean would fail here, because toString()
    // gives an empty string for it.
    EXPECT_EQ(params["fromPhone"].toString(), "true");

    // What the server sent, in order, and the client knew every name.
    const Entries journal = roomsim.journal();
    const Entries invokes = roomsim.journal(QStringLiteral("invoke"), 1);
    ASSERT_GE(invokes.size(), 3);
    // Only the first three are fixed, as the feature areas may add more callbacks after them.
    EXPECT_EQ(methods(invokes).mid(0, 3), (QStringList{"SetCurrentGUIData", "setCurrentParticipant",
                                                       "notifyCurrentParticipants"}));
    // Stays at -1 when no reply to the entry call is found. The fatal check after the loop stops
    // the test before that value could be used as an index.
    qsizetype answered = -1;
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (journal[i]["kind"] == "reply" && journal[i]["method"] == "enterEventRoom")
            answered = i;
    }
    ASSERT_GE(answered, 0);
    // indexOf() compares entries by their content, so an entry taken from the filtered list is
    // found again in the full journal. The third record has to stand before the reply, which shows
    // that the server sent the records first.
    EXPECT_LT(journal.indexOf(invokes[2]), answered);
    // The record sent as the current participant must be the one the client took for its own user.
    EXPECT_EQ(invokeArg(invokes[1], 0).toObject()["clientId"].toString(), client.user->ClientId());
    EXPECT_EQ(invokeArg(invokes[2], 0).toArray().size(), 4) << "itself and the three played";
    const Entries results = roomsim.journal(QStringLiteral("result"), 1);
    ASSERT_EQ(results.size(), invokes.size()) << dump(roomsim.journal());
    for (const QJsonObject &r : results)
        EXPECT_TRUE(r["ok"].toBool()) << dump({r});
    const Entries calls = roomsim.journal(QStringLiteral("call"), 1);
    // Entering takes a single call from the client; a second name in this list would mean that the
    // gateway asked for something more.
    EXPECT_EQ(methods(calls), QStringList{"enterEventRoom"});
    EXPECT_TRUE(journal[answered]["ok"].toBool());

    // A close by the client is journalled as the peer's.
    client.gateway.close();
    // The close has to cross the connection before roomsim can write it down, so the test waits
    // for the entry before reading who closed.
    ASSERT_TRUE(
        roomsim.waitForJournal([&](const Entries &) { return !roomsim.journal("close").empty(); }));
    EXPECT_EQ(roomsim.journal(QStringLiteral("close"))[0]["by"].toString(), "peer");
}

// Two clients share the demo room. The teacher enters first and so can see the student arrive and
// leave.
TEST(RoomsimE2E, ClientsOfOneRoomHearOfEachOthersEntryAndLeave)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.101"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    RoomsimClient teacher;
    // The display name decides the role: this one enters the demo room as a teacher, while the
    // default name used for the student does not.
    teacher.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(teacher.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << teacher.trace();
    ASSERT_TRUE(teacher.user);
    EXPECT_TRUE(teacher.user->IsTeacher());
    EXPECT_TRUE(teacher.user->IsAllowedToBroadcastAudioAndVideo());

    RoomsimClient student;
    student.connect(roomsim);
    ASSERT_TRUE(student.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << student.trace();
    ASSERT_TRUE(student.user);
    // Both ids must differ between clients of one room, since participants are matched by client
    // id throughout these tests.
    EXPECT_NE(student.user->ClientId(), teacher.user->ClientId());
    EXPECT_NE(student.user->BroadcastId(), teacher.user->BroadcastId());
    // A set, because the order of the real clients in the roster does not matter here. The
    // participants the demo room plays are left out by their id prefix.
    QSet<QString> ids;
    for (const auto &p : student.roster) {
        if (!p->ClientId().startsWith(QLatin1String("scripted-"))) // played by the demo room
            ids.insert(p->ClientId());
    }
    EXPECT_EQ(ids, (QSet<QString>{teacher.user->ClientId(), student.user->ClientId()}));

    ASSERT_TRUE(teacher.waitFor(NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT))
        << teacher.trace();
    // One newcomer only: neither the teacher's own entry nor the scripted participants are
    // announced to the teacher this way.
    ASSERT_EQ(teacher.newcomers.size(), 1u);
    EXPECT_EQ(teacher.newcomers[0]->ClientId(), student.user->ClientId());
    EXPECT_EQ(teacher.newcomers[0]->FirstName(), "Zor");
    // The client that enters learns of itself through its own records and the roster, and is not
    // told of itself as a newcomer.
    EXPECT_FALSE(student.events.contains(NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT));

    student.gateway.close();
    ASSERT_TRUE(teacher.waitFor(NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE)) << teacher.trace();
    // The leave names the participant by client id alone. The student's user record outlives its
    // connection, so it can still be compared.
    EXPECT_EQ(teacher.left, QStringList{student.user->ClientId()});
}

// A rejection with an application reason ends in an exception event that carries the reason. One
// without a reason makes the client go for another try.
TEST(RoomsimE2E, RejectionsCarryTheApplicationReasonWhenTheRoomGivesOne)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.102"));
    // The rows below refer to these rooms by position: 0 rejects with a reason, 1 rejects without
    // one, 2 has no script, so only a wrong token or event key can get a client refused there.
    roomsim.setRooms(rooms({
        room(QStringLiteral("full"), {rule({{"on", "connect"},
                                            {"action", "reject"},
                                            {"application", "message.error.roomIsFull"},
                                            {"description", "The room is full."}})}),
        room(QStringLiteral("silent"), {rule({{"on", "connect"}, {"action", "reject"}})}),
        room(QStringLiteral("open")),
    }));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_EQ(roomsim.launchLinks().size(), 3);

    // One refused connect. An empty token keeps the room's own, and an empty event key means the
    // ordinary connect() is enough.
    struct Row {
        const char *what;
        int room;
        QString token;
        QString eventKey; // replaces the room's, for an unknown room
        QString expected; // the "application" reason, or none for a retry
    };
    // A null expected string marks the row that leads to a retry. The test for it is isNull(), so
    // a row that expects a reason must give a real text.
    const Row rows[] = {
        {"scripted reason", 0, {}, {}, QStringLiteral("message.error.roomIsFull")},
        {"scripted, no reason", 1, {}, {}, QString()},
        {"wrong token",
         2,
         QStringLiteral("not-the-token"),
         {},
         QStringLiteral("message.error.invalidSecurityToken")},
        {"unknown room",
         2,
         {},
         QStringLiteral("nowhere"),
         QStringLiteral("message.error.connectionParamsError")},
    };
    int connects = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        RoomsimClient client;
        if (row.eventKey.isEmpty()) {
            client.connect(roomsim, row.room, {}, row.token);
        } else {
            // The parameters are put together by hand from room 2's launch values with only the
            // event key replaced. All the rest stays valid, so the unknown key alone can be the
            // cause of the rejection.
            const auto v = roomsim.launchValues(row.room);
            client.params = std::make_shared<ConnectionParameters>(
                roomsim.host(), v["appName"], v["lang"], v["externalSystemKey"], v["instKey"],
                row.eventKey, v["displayName"], v["token"]);
            client.gateway.connectToServer(client.params, 10000, QStringLiteral("test"), true);
        }
        // Counts the attempts made so far. Each row must add one rejection to the journal, so
        // after the third row the wait below looks for three entries.
        ++connects;
        // Picks the event that the row must raise. The row "scripted, no reason" has a null reason
        // and waits for the reconnect notice; the other three wait for the exception.
        const QString expectedEvent = row.expected.isNull()
                                          ? NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT
                                          : ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION;
        ASSERT_TRUE(client.waitFor(expectedEvent)) << client.trace();
        // The expected event has to be the only one: a rejected client gets no records and no
        // entry first.
        EXPECT_EQ(client.events.join(' '), expectedEvent);
        // In the retry row no reason arrives, and the null expectation compares equal to an empty
        // string.
        EXPECT_EQ(client.exceptionType, row.expected);
        ASSERT_TRUE(roomsim.waitForJournal([&](const Entries &) {
            return roomsim.journal(QStringLiteral("reject")).size() == connects;
        }));
    }
    EXPECT_EQ(roomsim.journal(QStringLiteral("accept")).size(), 0);
    // Entry 0 belongs to the first row, because each row waits for its own rejection before the
    // next one connects. The description is looked up in the journalled info, beside the reason
    // that the client reported.
    EXPECT_EQ(roomsim.journal(QStringLiteral("reject"))[0]["info"].toObject()["description"],
              "The room is full.");
}

// The client's ladder uses the fixed ports of its parameters, so this roomsim
// listens on 1935 and 80 of an address of its own.
TEST(RoomsimE2E, AnUnansweredConnectRunsTheLadderDownToRtmptAndFails)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.103"));
    roomsim.setRooms(
        rooms({room(QStringLiteral("mute"), {rule({{"on", "connect"}, {"action", "ignore"}})})}));
    roomsim.setPorts(1935, 80, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    RoomsimClient client(/*retry=*/true);
    // Each attempt is given up after 300 ms. Four of them take about 1.2 seconds plus any pause
    // between them, well inside the ten seconds allowed below.
    client.connect(roomsim, 0, {}, {}, /*timeoutMs=*/300);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_CONNECTIONFAILED, 10000)) << client.trace();
    // Four attempts give four notices, and the failure follows once the ladder has no further
    // step.
    EXPECT_EQ(client.events.join(' '),
              "notifyGoingToReconnect notifyGoingToReconnect notifyGoingToReconnect "
              "notifyGoingToReconnect connectionFailed");
    // The parameters read RTMP at the end although the last attempt went over rtmpt, so the
    // transport of an attempt has to be read from the journal.
    EXPECT_EQ(client.params->Protocol(), "RTMP");

    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    // The loop below indexes four entries, so the count is checked fatally first.
    ASSERT_EQ(connects.size(), 4) << dump(roomsim.journal());
    // The expected ladder, one transport per attempt: three tries over rtmp, then one tunnelled
    // over HTTP.
    const char *transports[] = {"rtmp", "rtmp", "rtmp", "rtmpt"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(connects[i]["transport"].toString(), transports[i]) << i;
        EXPECT_EQ(connects[i]["app"].toString(), roomsim.roomPath());
    }
    // The last step changes the port together with the scheme, from 1935 to 80.
    EXPECT_TRUE(connects[3]["tcUrl"].toString().startsWith("rtmpt://127.0.0.103:80/"))
        << connects[3]["tcUrl"].toString().toStdString();
    // The script ignores the connect, so roomsim neither accepts nor rejects it, and the client's
    // own timeout moves it on.
    EXPECT_EQ(roomsim.journal(QStringLiteral("accept")).size(), 0);
    // The client gave each attempt up itself.
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return roomsim.journal(QStringLiteral("close")).size() >= 3; }));
    // Closes by "peer" show that the attempts ended from the client's side. A close by "server"
    // here would mean that roomsim had cut the silent connection itself.
    for (const QJsonObject &c : roomsim.journal(QStringLiteral("close")))
        EXPECT_EQ(c["by"].toString(), "peer");
}

// A connection lost after the entry is raised as closed, and not as failed or as a notice of a
// retry.
TEST(RoomsimE2E, ADropAfterEntryIsAClosedConnection)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.104"));
    // The delay runs from the entry, which leaves the client 300 ms inside the room before the
    // server drops it.
    roomsim.setRooms(
        rooms({room(QStringLiteral("brief"),
                    {rule({{"on", "entry"}, {"afterMs", 300}, {"action", "drop"}})})}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    RoomsimClient client;
    client.connect(roomsim);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
    // Checked right after the entry, within the 300 ms before the drop, so the close seen next
    // comes from the script.
    EXPECT_FALSE(client.events.contains(GatewayEvent::EVENT_CONNECTIONCLOSED));
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_CONNECTIONCLOSED)) << client.trace();
    EXPECT_EQ(client.count(GatewayEvent::EVENT_CONNECTIONCLOSED), 1);
    const Entries closes = roomsim.journal(QStringLiteral("close"));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0]["by"].toString(), "server");
    // The first reply is the answer to the entry call, the moment from which the script's delay
    // counts. Times are in milliseconds: with a reply at 1200, the close may not stand before
    // 1500.
    const double entered = roomsim.journal(QStringLiteral("reply"))[0]["t"].toDouble();
    EXPECT_GE(closes[0]["t"].toDouble() - entered, 300);
}

// The script answers one named call with an error. The test checks that the reason reaches the
// client, that other calls still succeed, and that the failure is raised once.
TEST(RoomsimE2E, AnErrorAnswerToACallIsACallFailure)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.105"));
    roomsim.setRooms(
        rooms({room(QStringLiteral("picky"), {rule({{"on", "call"},
                                                    {"call", "bandwidth.refreshBandwidthInfo"},
                                                    {"action", "error"},
                                                    {"application", "message.error.bandwidth"},
                                                    {"parameters", "message.error.tooSlow"},
                                                    {"count", 1}})})}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    RoomsimClient client;
    client.connect(roomsim);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
    // Another call is answered as usual.
    client.gateway.startRecording();
    // Sent after startRecording() on the same connection, so the journal holds a good answer
    // before the scripted error. This shows that the rule applies to the call it names and not to
    // calls in general.
    client.gateway.sendBandwidthInfo(BandwidthInfo(), false);
    ASSERT_TRUE(client.waitFor(CallFailedEvent::EVENT_CALLFAILEDEVENT)) << client.trace();
    // Both texts from the rule must arrive in their own fields, so they differ and a mix-up would
    // be seen.
    EXPECT_EQ(client.callError.Application(), "message.error.bandwidth");
    EXPECT_EQ(client.callError.Parameters(), "message.error.tooSlow");
    EXPECT_EQ(client.count(CallFailedEvent::EVENT_CALLFAILEDEVENT), 1);
    // The gateway closes the connection on a failed call.
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return !roomsim.journal(QStringLiteral("close")).empty(); }));
    const Entries replies = roomsim.journal(QStringLiteral("reply"));
    // Three replies in order: the entry call, the recording call and the refused one. The checks
    // below use positions 1 and 2.
    ASSERT_EQ(replies.size(), 3) << dump(roomsim.journal());
    EXPECT_EQ(replies[1]["method"].toString(), "recording.startRecording");
    EXPECT_TRUE(replies[1]["ok"].toBool());
    EXPECT_EQ(replies[2]["method"].toString(), "bandwidth.refreshBandwidthInfo");
    EXPECT_FALSE(replies[2]["ok"].toBool());
}

// Each room runs one scripted action after the entry. The first three are checked by the event
// they raise in the client, the fourth by the error answer in the journal.
TEST(RoomsimE2E, ScriptedCallbacksArriveAtTheirMoment)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.106"));
    // The positions matter: the rows use rooms 0 to 2, and the client after the loop connects to
    // room 3.
    roomsim.setRooms(rooms({
        room(QStringLiteral("notice"), {rule({{"on", "entry"},
                                              {"afterMs", 200},
                                              {"action", "invoke"},
                                              {"method", "notifyRecordingStarted"},
                                              {"args", QJsonArray{"true"}}})}),
        room(QStringLiteral("closing"),
             {rule({{"on", "entry"}, {"afterMs", 200}, {"action", "closeRoom"}})}),
        room(QStringLiteral("kicking"),
             {rule({{"on", "entry"}, {"afterMs", 200}, {"action", "disconnect"}})}),
        room(QStringLiteral("odd"),
             {rule({{"on", "entry"}, {"action", "invoke"}, {"method", "noSuchCallback"}})}),
    }));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    struct Row {
        int room;
        QString expected;
    };
    // The three ways out of a room look different to the client. Closing the room raises its own
    // event, a scripted disconnect is raised as a failed connection, and a plain drop, tested
    // above, as a closed one.
    const Row rows[] = {{0, NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED},
                        {1, GatewayEvent::EVENT_ROOMCLOSED},
                        {2, GatewayEvent::EVENT_CONNECTIONFAILED}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        // A new client for each row, so the event list starts empty and the count of one below is
        // not disturbed by earlier rows.
        RoomsimClient client;
        client.connect(roomsim, row.room);
        ASSERT_TRUE(client.waitFor(row.expected)) << client.trace();
        EXPECT_EQ(client.events.last(), row.expected);
        EXPECT_EQ(client.count(row.expected), 1);
        // The entry has to come first, since the script is tied to it.
        EXPECT_LT(client.events.indexOf(GatewayEvent::EVENT_ROOMENTERED),
                  client.events.indexOf(row.expected));
    }
    // A name the client does not know is answered with an error, and journalled.
    RoomsimClient client;
    client.connect(roomsim, 3);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
    // Looks for the client's answer to the unknown callback and accepts it only when it is marked
    // as not ok. Until that entry is written the predicate returns false and the wait goes on.
    ASSERT_TRUE(roomsim.waitForJournal([](const Entries &j) {
        for (const QJsonObject &e : j) {
            if (e["kind"] == "result" && e["method"] == "noSuchCallback")
                return !e["ok"].toBool();
        }
        return false;
    })) << dump(roomsim.journal());
}

// A teacher and a student in the demo room act in turn. Each step builds on the state left by the
// one before, so the order of the blocks must be kept.
TEST(RoomsimE2E, FloorHandsAndRecordingAreRelayedInTheRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.107"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    RoomsimClient teacher;
    teacher.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(teacher.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << teacher.trace();
    RoomsimClient student;
    student.connect(roomsim);
    ASSERT_TRUE(student.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << student.trace();
    // Kept as a copy, because the id is compared many times below.
    const QString studentId = student.user->ClientId();
    EXPECT_FALSE(student.user->IsAllowedToBroadcastAudioAndVideo());

    // A raised hand reaches everyone; only one's own hand can be raised.
    const auto raiseHand = [&](const QString &clientId, bool raised) {
        // Uses the gateway's general call, which takes any client id. That lets the student try to
        // raise a hand that is not its own.
        student.gateway.call(QStringLiteral("conference.raiseHand"), {},
                             {amf::Value(clientId), amf::Value(raised)});
    };
    // The forbidden attempt goes first on the same connection. Once the student's own hand has
    // arrived, the earlier call has had its turn as well, so the absence of the teacher's hand
    // means something.
    raiseHand(teacher.user->ClientId(), true);
    raiseHand(studentId, true);
    // Searches all the changes the teacher has received so far. A hand that was raised once keeps
    // this true even after it is lowered, so it cannot serve to detect a second raise.
    const auto handOf = [&](const QString &id) {
        for (const auto &p : teacher.changed) {
            if (p->ClientId() == id && p->IsRaisingHand())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return handOf(studentId); })) << teacher.trace();
    EXPECT_FALSE(handOf(teacher.user->ClientId()));

    // The teacher lowers it: everyone hears who lowered whose hand.
    teacher.gateway.call(
        QStringLiteral("conference.lowerUserHand"), {},
        {amf::Value(studentId), amf::Value(teacher.user->ClientId()), amf::Value(false)});
    ASSERT_TRUE(
        student.waitFor(NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED))
        << student.trace();
    ASSERT_TRUE(
        teacher.waitFor(NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED));
    // Two records come with this event, the participant whose hand went down and the one who
    // lowered it. Both must be there before they are read.
    ASSERT_TRUE(student.loweredHand && student.loweredBy);
    EXPECT_EQ(student.loweredHand->ClientId(), studentId);
    EXPECT_FALSE(student.loweredHand->IsRaisingHand());
    EXPECT_EQ(student.loweredBy->ClientId(), teacher.user->ClientId());
    EXPECT_TRUE(student.loweredBy->IsTeacher());
    // Older changes already contain a raised hand, so the size is remembered and only a change
    // that arrives after it counts.
    const std::size_t before = teacher.changed.size();
    // The hand goes up again so that giving the floor, further down, has a raised hand to lower.
    raiseHand(studentId, true);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return teacher.changed.size() > before && teacher.changed.back()->IsRaisingHand();
    })) << teacher.trace();

    // A student cannot give the floor; the teacher can.
    student.gateway.giveFloor(teacher.user->ClientId(), false, false, false, false);
    // The refusal goes back to the student who asked, as an event of its own and not as a failed
    // call, so the connection stays open for the steps that follow.
    ASSERT_TRUE(student.waitFor(GiveFloorDeniedEvent::EVENT_GIVEFLOORDENIED)) << student.trace();
    teacher.gateway.giveFloor(studentId, true, true, true, true);
    ASSERT_TRUE(student.waitFor(FloorGivenEvent::EVENT_FLOORGIVEN)) << student.trace();
    ASSERT_TRUE(student.floor);
    EXPECT_TRUE(student.floor->IsAllowedToBroadcastAudioAndVideo());
    EXPECT_TRUE(student.floor->IsAllowedToWriteInWhiteboard());
    EXPECT_EQ(student.floor->ClientId(), studentId);
    // The floor lowers the hand it was asked for.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return !teacher.changed.empty() && teacher.changed.back()->ClientId() == studentId &&
               teacher.changed.back()->IsAllowedToBroadcastAudioAndVideo();
    })) << teacher.trace();
    // The same record that grants the floor already shows the hand down; no separate change is
    // needed.
    EXPECT_FALSE(teacher.changed.back()->IsRaisingHand());

    // Recording: the teacher's start reaches both; a student's is refused to the student.
    student.gateway.startRecording();
    // The student's refusal is awaited before the teacher starts, so the started event that
    // follows can only come from the teacher's call.
    ASSERT_TRUE(student.waitFor(NotifyRecordingStartFailedEvent::EVENT_NOTIFYRECORDINGSTARTFAILED))
        << student.trace();
    teacher.gateway.startRecording();
    ASSERT_TRUE(student.waitFor(NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED));
    ASSERT_TRUE(teacher.waitFor(NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED));
    teacher.gateway.stopRecording();
    ASSERT_TRUE(student.waitFor(NotifyRecordingStopedEvent::EVENT_NOTIFYRECORDINGSTOPED));
    // Checked after the teacher has received later events, so a refusal sent to the wrong client
    // would have had time to arrive.
    EXPECT_FALSE(
        teacher.events.contains(NotifyRecordingStartFailedEvent::EVENT_NOTIFYRECORDINGSTARTFAILED));

    // The teacher closes the room: the answer for the teacher, the callback for the others.
    teacher.gateway.closeRoom();
    ASSERT_TRUE(teacher.waitFor(GatewayEvent::EVENT_ROOMCLOSED)) << teacher.trace();
    ASSERT_TRUE(student.waitFor(GatewayEvent::EVENT_ROOMCLOSED)) << student.trace();
    // The teacher must hear of the close once, through the answer, and not a second time through
    // the callback the others get.
    EXPECT_EQ(teacher.count(GatewayEvent::EVENT_ROOMCLOSED), 1);
    // The two sides end up in different states: the student, put out by the callback, may not
    // reconnect, while the teacher who closed the room still may.
    EXPECT_FALSE(student.gateway.canReconnect());
    EXPECT_TRUE(teacher.gateway.canReconnect());
}

// Asks the HTTP join service about a room that needs an access code, first by link without the
// code and then by event id with it, and afterwards enters the room over RTMP.
TEST(RoomsimE2E, TheJoinServiceAnswersBesideTheMediaServer)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.108"));
    // The script stays empty. The extras give the room a link of its own and a join state that
    // asks for the code 4711.
    roomsim.setRooms(
        rooms({room(QStringLiteral("coded"), {},
                    {{"link", "https://rooms.example/coded"},
                     {"join", QJsonObject{{"state", "code"}, {"accessCode", "4711"}}}})}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // A room with a link of its own is listed under it, where the demo room is listed under its
    // event key.
    EXPECT_EQ(roomsim.links(), QStringList{"https://rooms.example/coded"});

    QNetworkAccessManager http;
    // A blocking GET below the service's base address, which already ends in a slash. The reply is
    // read before deleteLater() hands it to the event loop. After a timeout the body is empty or
    // cut short, and the content checks then fail.
    const auto get = [&](const QString &target) {
        QNetworkReply *reply = http.get(QNetworkRequest(QUrl(roomsim.joinServiceBase() + target)));
        RoomsimFixture::waitFor([&] { return reply->isFinished(); });
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    // The room's link is itself a query value, so its colon and slashes are percent-encoded. No
    // code is sent, and the answer must therefore say that the participant code is not valid.
    const QByteArray byLink =
        get(QStringLiteral("GetVirtualRoomInfoByLink?link=https%3A%2F%2Frooms.example%2Fcoded"));
    EXPECT_TRUE(byLink.contains("<EventKey>coded</EventKey>")) << byLink.constData();
    EXPECT_TRUE(byLink.contains("<IsValidParticipantCode>false</IsValidParticipantCode>"));
    // With the right code the answer names the media server's host and hands out the room's token
    // as the participant code.
    const QByteArray byCode =
        get(QStringLiteral("GetVirtualRoomInfoByEventId?eventId=coded&participantCode=4711"));
    EXPECT_TRUE(byCode.contains("<ZymServerHost>127.0.0.108</ZymServerHost>"))
        << byCode.constData();
    EXPECT_TRUE(byCode.contains("<ParticipantCode>token-coded</ParticipantCode>"));

    const Entries requests = roomsim.journal(QStringLiteral("http"));
    // Each GET leaves one entry, in the order they were sent, so entry 0 is the lookup by link.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0]["target"].toString().contains("GetVirtualRoomInfoByLink"));

    // The token the service handed out opens the room.
    RoomsimClient client;
    client.connect(roomsim);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
}

// Covers two ways for roomsim to end: on request while a client is in the room, and by itself when
// its time is up.
TEST(RoomsimE2E, ItEndsCleanlyOnSigtermAndAfterItsDuration)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.109"));
    // Port 0 lets the system choose a free port, so the real number is known only after the start
    // and has to be asked for.
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    EXPECT_NE(roomsim.rtmpPort(), 1935);
    RoomsimClient client;
    // The launch values alone would lead to the usual port, so the chosen one is passed along
    // explicitly.
    client.connect(roomsim, 0, {}, {}, 10000, QString::number(roomsim.rtmpPort()));
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();
    // stop() returns the exit code. Zero means that roomsim finished in order although a client
    // was still connected.
    EXPECT_EQ(roomsim.stop(), 0) << roomsim.log().toStdString();
    const Entries closes = roomsim.journal(QStringLiteral("close"));
    ASSERT_EQ(closes.size(), 1);
    // On its way out roomsim closes the connection itself and writes that down before it exits.
    EXPECT_EQ(closes[0]["by"].toString(), "server");
    EXPECT_TRUE(client.waitFor(GatewayEvent::EVENT_CONNECTIONCLOSED)) << client.trace();

    // The address can be used again because the first roomsim has already stopped.
    RoomsimFixture bounded(QStringLiteral("127.0.0.109"));
    bounded.setPorts(0, 0, 0);
    bounded.setDurationSeconds(1);
    ASSERT_TRUE(bounded.start()) << bounded.why().toStdString();
    // The limit is one second; five are allowed so that a slow machine does not fail the test.
    EXPECT_TRUE(RoomsimFixture::waitFor([&] { return !bounded.isRunning(); }, 5000));
}

// Both cases must fail at the start, with a reason in why() that tells the user what to change.
TEST(RoomsimE2E, ItRefusesAnAddressOutsideLoopbackAndABadRoomFile)
{
    // This address is from a range reserved for documentation, so it is not a loopback address on
    // any machine.
    RoomsimFixture outside(QStringLiteral("192.0.2.1"));
    EXPECT_FALSE(outside.start());
    EXPECT_TRUE(outside.why().contains("not a loopback address")) << outside.why().toStdString();

    RoomsimFixture bad(QStringLiteral("127.0.0.110"));
    // The rule is well formed except for its action, which roomsim does not know.
    bad.setRooms(
        rooms({room(QStringLiteral("x"), {rule({{"on", "entry"}, {"action", "explode"}})})}));
    EXPECT_FALSE(bad.start());
    // The message gives the path to the bad value, counted from zero: the first room, the first
    // rule of its script, the key "action".
    EXPECT_TRUE(bad.why().contains("rooms[0].script[0].action")) << bad.why().toStdString();
}
