// The room server's room file, command line and journal conversions, without
// a network.
#include "roomsim/amfjson.h"
#include "roomsim/roomfile.h"
#include "roomsim/roomsimoptions.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vz;

namespace {

RoomFile::Result read(const char *json)
{
    return RoomFile::read(QByteArray(json));
}

} // namespace

TEST(RoomFile, ARoomWithDefaultsAndAScript)
{
    const RoomFile::Result r = read(R"({"rooms": [{
        "eventKey": "ev1", "roles": {"Ana": "teacher"},
        "join": {"state": "code", "accessCode": "12&34"},
        "settings": {"maxUsersWithAudio": 2},
        "polls": [{"question": "kept for a feature"}],
        "script": [
          {"on": "connect", "action": "reject", "application": "message.error.x", "count": 2},
          {"on": "call", "call": "enterEventRoom", "action": "error", "parameters": "p"},
          {"on": "entry", "afterMs": 250, "action": "invoke", "to": "others",
           "method": "notifyNewPublicChatMessage", "args": ["{\"text\":\"hi\"}", {"a": 1}, 7, "not json"]}
        ]}]})");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rooms.size(), 1);
    const RoomDefinition &room = r.rooms[0];
    EXPECT_EQ(room.path(), "zym/ext/inst/ev1");
    EXPECT_EQ(room.token, "token-ev1");
    EXPECT_EQ(room.link, "ev1");
    EXPECT_EQ(room.name, "ev1");
    EXPECT_EQ(room.roleOf("Ana"), RoomDefinition::Role::Teacher);
    EXPECT_EQ(room.roleOf("Bo"), RoomDefinition::Role::Student);
    EXPECT_EQ(room.state, JoinService::RoomState::Open);
    EXPECT_EQ(room.accessCode, "12&34");
    EXPECT_EQ(room.settings["maxUsersWithAudio"].toInt(), 2);
    EXPECT_TRUE(room.raw.contains("polls"));

    ASSERT_EQ(room.script.size(), 3);
    const ScriptRule &reject = room.script[0];
    EXPECT_EQ(reject.on, ScriptRule::Trigger::Connect);
    EXPECT_EQ(reject.action, ScriptRule::Action::Reject);
    EXPECT_EQ(reject.application, "message.error.x");
    EXPECT_TRUE(reject.parameters.isNull());
    EXPECT_EQ(reject.count, 2);
    EXPECT_TRUE(reject.decidesAnswer());
    const ScriptRule &error = room.script[1];
    EXPECT_EQ(error.callMethod, "enterEventRoom");
    EXPECT_TRUE(error.application.isNull());
    EXPECT_EQ(error.count, -1);
    const ScriptRule &invoke = room.script[2];
    EXPECT_FALSE(invoke.decidesAnswer());
    EXPECT_EQ(invoke.afterMs, 250);
    EXPECT_EQ(invoke.to, ScriptRule::Target::Others);
    // Texts go as they stand; other values as their JSON text.
    EXPECT_EQ(invoke.args, (QStringList{R"({"text":"hi"})", R"({"a":1})", "7", "not json"}));
}

TEST(RoomFile, ALaunchLinkEncodesEveryValueOnce)
{
    RoomDefinition room = RoomFile::demo().front();
    room.displayName = QStringLiteral("Zoë & Co+1 %/");
    const QString link = room.launchLink(QStringLiteral("127.0.0.9"));
    EXPECT_TRUE(link.startsWith("vantrelzym://?serverHost=127.0.0.9&appName=zym&lang=en-US&"))
        << link.toStdString();
    const QUrlQuery query(link.mid(link.indexOf('?') + 1));
    EXPECT_EQ(query.queryItemValue("displayName", QUrl::FullyDecoded), room.displayName);
    EXPECT_EQ(query.queryItemValue("token", QUrl::FullyDecoded), "demo-token");
    EXPECT_EQ(query.queryItems().size(), 8);
}

TEST(RoomFile, WrongFilesAreRefusedWithThePlace)
{
    struct Row {
        const char *json;
        const char *error; // the start of the message
    };
    const Row rows[] = {
        {"[1]", "rooms: the file must be"},
        {"{\"rooms\": []}", "rooms: the list is empty"},
        {"{\"rooms\": [{}]}", "rooms[0].eventKey: is required"},
        {R"({"rooms": [{"eventKey": "a/b"}]})", "rooms[0].eventKey: must be one path segment"},
        {R"({"rooms": [{"eventKey": "e", "instKey": ""}]})", "rooms[0].instKey: must be one path"},
        {R"({"rooms": [{"eventKey": "e", "appName": 3}]})", "rooms[0].appName: must be a text"},
        {R"({"rooms": [{"eventKey": "e", "token": ""}]})", "rooms[0].token: must not be empty"},
        {R"({"rooms": [{"eventKey": "e", "defaultRole": "admin"}]})", "rooms[0].defaultRole"},
        {R"({"rooms": [{"eventKey": "e", "roles": {"Ana": "boss"}}]})", "rooms[0].roles.Ana"},
        {R"({"rooms": [{"eventKey": "e", "join": {"state": "code"}}]})",
         "rooms[0].join.accessCode: a room of state \"code\" needs one"},
        {R"({"rooms": [{"eventKey": "e", "join": {"state": "later"}}]})", "rooms[0].join.state"},
        {R"({"rooms": [{"eventKey": "e", "join": {"code": "1"}}]})",
         "rooms[0].join.code: unknown key"},
        {R"({"rooms": [{"eventKey": "e"}, {"eventKey": "e"}]})",
         "rooms[1]: another room has the path"},
        {R"({"rooms": [{"eventKey": "e"}, {"eventKey": "f", "link": "e"}]})",
         "rooms[1].link: another"},
        {R"({"rooms": [{"eventKey": "e", "script": {}}]})", "rooms[0].script: must be a list"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "later", "action": "drop"}]}]})",
         "rooms[0].script[0].on: must be one of"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "reject"}]}]})",
         "rooms[0].script[0].action: \"reject\" answers a connect only"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "connect", "action": "error"}]}]})",
         "rooms[0].script[0].action: \"error\" answers a call only"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "ignore"}]}]})",
         "rooms[0].script[0].action: \"ignore\""},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "invoke"}]}]})",
         "rooms[0].script[0].method"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "drop", "afterMs": -1}]}]})",
         "rooms[0].script[0].afterMs"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "drop", "count": 0}]}]})",
         "rooms[0].script[0].count"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "drop", "calls": "x"}]}]})",
         "rooms[0].script[0].calls: unknown key"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "drop", "call": "x"}]}]})",
         "rooms[0].script[0].call: only a call rule"},
        {R"({"rooms": [{"eventKey": "e", "script": [{"on": "entry", "action": "invoke",
             "method": "m", "args": "x"}]}]})",
         "rooms[0].script[0].args: must be a list"},
    };
    for (const Row &row : rows) {
        const RoomFile::Result r = read(row.json);
        EXPECT_FALSE(r.ok()) << row.json;
        EXPECT_TRUE(r.error.startsWith(QLatin1String(row.error)))
            << row.json << "\n  gave: " << r.error.toStdString();
        EXPECT_TRUE(r.rooms.isEmpty());
    }
}

TEST(RoomsimOptions, TheCommandLine)
{
    struct Row {
        QStringList args;
        bool ok;
        const char *error;
    };
    const Row rows[] = {
        {{"--host", "127.0.0.9"}, true, ""},
        {{"--host", "::1", "--rtmp-port", "0", "--duration", "0.5"}, true, ""},
        {{}, false, "--host is required"},
        {{"--host", "10.0.0.1"}, false, "--host: 10.0.0.1 is not a loopback address"},
        {{"--host", "0.0.0.0"}, false, "--host: 0.0.0.0 is not a loopback"},
        {{"--host", "localhost"}, false, "--host: localhost is not an IP address"},
        {{"--host", "127.0.0.9", "--rtmp-port", "70000"}, false, "--rtmp-port"},
        {{"--host", "127.0.0.9", "--duration", "-1"}, false, "--duration"},
        {{"--host", "127.0.0.9", "--journal"}, false, "--journal: needs a value"},
        {{"--host", "127.0.0.9", "--bogus", "1"}, false, "--bogus: unknown option"},
    };
    for (const Row &row : rows) {
        RoomsimOptions options;
        QString error;
        const bool ok = options.parse(QStringList{"roomsim"} + row.args, &error);
        EXPECT_EQ(ok, row.ok) << row.args.join(' ').toStdString();
        EXPECT_TRUE(row.ok ? error.isEmpty() : error.startsWith(QLatin1String(row.error)))
            << row.args.join(' ').toStdString() << " gave: " << error.toStdString();
    }
    RoomsimOptions options;
    ASSERT_TRUE(options.parse({"roomsim", "--host", "::1", "--rtmp-port", "0", "--duration", "0.5"},
                              nullptr));
    EXPECT_EQ(options.rtmpPort, 0);
    EXPECT_EQ(options.rtmptPort, 80);
    EXPECT_EQ(options.durationMs, 500);
}

TEST(AmfJson, TheJournalsPictureOfWireValues)
{
    using amf::Value;
    struct Row {
        Value value;
        const char *json;
    };
    const Row rows[] = {
        {Value(), "null"},
        {Value::null(), "null"},
        {Value(true), "true"},
        {Value(7), "7"},
        {Value(2.5), "2.5"},
        {Value(std::nan("")), "null"},
        {Value(QStringLiteral("a\"b")), R"("a\"b")"},
        {Value::date(1000), R"({"$date":1000})"},
        {Value::byteArray("hi"), R"({"$bytes":"aGk="})"},
        {Value::strictArray({Value(1), Value("x")}), R"([1,"x"])"},
        {Value::ecmaArray({{"k", Value("v")}}, {Value(true)}), R"({"0":true,"k":"v"})"},
        {Value::object({{"b", Value(1)}, {"a", Value::null()}}), R"({"a":null,"b":1})"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(AmfJson::text(AmfJson::toJson(row.value)), QLatin1String(row.json)) << row.json;
}
