// Cross-check of our AMF 0 / AMF 3 bytes with independent codecs from npm
// (amf0-ts, amf3-ts) driven by tools/npm/amfcheck.js: they decode what we
// encode, and we decode what they encode.
//
// Known limits of those codecs that shape the cases: amf0-ts has no strict array
// (every JS array is an ECMA array), puts dates in its reference table and drops
// null entries of ECMA arrays; amf3-ts writes typed objects in a form of its own.
// So whiteboard commands travel as ECMA arrays in the AMF 0 cases, and no case
// holds typed objects or null array entries.
#include "amftesthelpers.h"
#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"
#include "support/amfchecktest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz::amf;

namespace {

// The canonical JSON form amfcheck.js prints and reads.
QJsonValue canonical(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Undefined:
        return QJsonObject{{"undefined", true}};
    case Value::Type::Null:
        return QJsonValue::Null;
    case Value::Type::Boolean:
        return v.toBool();
    case Value::Type::Integer:
    case Value::Type::Number:
        return v.toNumber();
    case Value::Type::String:
        return v.toString();
    case Value::Type::Date:
        return QJsonObject{{"date", v.dateMs()}};
    case Value::Type::ByteArray:
        return QJsonObject{{"bytes", QString::fromLatin1(v.toByteArray().toHex())}};
    case Value::Type::Object: {
        QJsonObject members;
        for (const auto &[k, m] : v.members())
            members.insert(k, canonical(m));
        return QJsonObject{{"object", members}};
    }
    case Value::Type::EcmaArray:
    case Value::Type::StrictArray: {
        QJsonArray dense;
        for (const Value &item : v.list())
            dense.append(canonical(item));
        QJsonObject assoc;
        for (const auto &[k, m] : v.members())
            assoc.insert(k, canonical(m));
        return QJsonObject{{"array", dense}, {"assoc", assoc}};
    }
    }
    return QJsonValue::Undefined;
}

// The same with members as [key, value] pairs in their order, for encoding.
QJsonValue ordered(const Value &v)
{
    auto pairs = [](const Members &members) {
        QJsonArray out;
        for (const auto &[k, m] : members)
            out.append(QJsonArray{k, ordered(m)});
        return out;
    };
    if (v.isObject())
        return QJsonObject{{"object", pairs(v.members())}};
    if (v.isStrictArray() || v.isEcmaArray()) {
        QJsonArray dense;
        for (const Value &item : v.list())
            dense.append(ordered(item));
        return QJsonObject{{"array", dense}, {"assoc", pairs(v.members())}};
    }
    return canonical(v);
}

// What our AMF 0 reader makes of what amf0-ts writes for a value: numbers are
// doubles and every array is an ECMA array.
Value asAmf0Peer(const Value &v)
{
    if (v.isInteger())
        return Value(v.toNumber());
    if (v.isStrictArray() || v.isEcmaArray()) {
        List dense;
        for (const Value &item : v.list())
            dense.push_back(asAmf0Peer(item));
        Members members;
        for (const auto &[k, m] : v.members())
            members.emplace_back(k, asAmf0Peer(m));
        return Value::ecmaArray(std::move(members), std::move(dense));
    }
    if (v.isObject()) {
        Members members;
        for (const auto &[k, m] : v.members())
            members.emplace_back(k, asAmf0Peer(m));
        return Value::object(std::move(members), v.className());
    }
    return v;
}

Value connectParameterMap()
{
    return Value::ecmaArray({
        {"userSecurityToken", "c2VjcmV0LXRva2Vu"},
        {"externalSystemKey", "ext-1"},
        {"institutionKey", "inst-7"},
        {"eventRoomKey", "room-42"},
        {"displayName", QString::fromUtf8("Zo\xc3\xab \xe2\x80\x94 Tester")},
        {"browserInfo", "Phone; OS 17.2"},
        {"userIdentityKey", ""},
        {"externalUserId", "u-1"},
        {"fromTablet", "false"},
        {"fromPhone", "true"},
        {"mobileVersionNumber", "1.4.0"},
        {"isDesktopSharingSubscriber", "false"},
        {"desktopSharingUserClientId", ""},
    });
}

Value connectCommandObject()
{
    return Value::object({{"app", "live/ext-1/inst-7/room-42"},
                          {"flashVer", "MOB 1,0,0,0"},
                          {"tcUrl", "rtmp://127.0.0.1:1935/live/ext-1/inst-7/room-42"},
                          {"fpad", false},
                          {"capabilities", 239.0},
                          {"audioCodecs", 3575.0},
                          {"videoCodecs", 252.0},
                          {"videoFunction", 1.0},
                          {"objectEncoding", 0.0}});
}

// ["whiteboard", date, "draw", ["paint", segments, 0, weight, colour, counter, x, y, w, h, name]]
Value whiteboardCommand(int segments)
{
    List list;
    for (int i = 0; i < segments; ++i)
        list.push_back(Value::strictArray({"point", i, i * 2, i + 1, (i + 1) * 2 - 70000}));
    const Value params = Value::strictArray({"paint", Value::strictArray(std::move(list)), 0, 3,
                                             0x3366FF, 12, 10.5, -20.25, 640, 480, "paint12"});
    return Value::strictArray({"whiteboard", Value::date(1700000000123.0), "draw", params});
}

Value preferences()
{
    return Value::ecmaArray({{"ShowHelpPopupOnConnect", false},
                             {"DontShowIosWarningOnConnect", true},
                             {"SelectedCamera", "1"},
                             {"SelectedMic", 0}});
}

// Anonymous objects sharing traits, one object used twice, a mixed array, and
// scalars at the edges of what both sides must agree on.
Value referencesAndScalars()
{
    const Value shared = Value::object({{"name", "shared"}, {"n", 7}});
    return Value::strictArray({shared, Value::object({{"name", "other"}, {"n", 8}}), shared,
                               Value::ecmaArray({{"key", "value"}, {"name", "shared"}}, {1, 2, 3}),
                               -1, 0x0FFFFFFF, -0x10000000, 268435456.0, 0.1, 1e300, -2.5, true,
                               false, Value::object({{"missing", Value::undefined()}}),
                               QString::fromUtf8("\xf0\x9f\x98\x80 \xc3\xa9\xe2\x82\xac"),
                               QString(70000, QChar(u'w')), Value::date(-86400000.0),
                               Value::byteArray(QByteArray("\x00\x01\xfe\xff", 4))});
}

class AmfPeer : public vz::test::AmfCheckTest {
protected:
    static QJsonObject decodeRequest(const char *codec, const QByteArray &bytes)
    {
        return {{"op", "decode"}, {"codec", codec}, {"hex", QString::fromLatin1(bytes.toHex())}};
    }
    static QJsonObject encodeRequest(const char *codec, const QJsonValue &value)
    {
        return {{"op", "encode"}, {"codec", codec}, {"value", value}};
    }
};

// They decode what we encode.
TEST_F(AmfPeer, TheirDecodersReadOurBytes)
{
    struct Case {
        const char *name;
        const char *codec;
        QByteArray bytes;
        QJsonArray expected;
    };
    Amf0Writer connect;
    connect.write("connect");
    connect.write(1.0);
    connect.write(connectCommandObject());
    connect.write(connectParameterMap());

    const Value wbAmf0 = asAmf0Peer(whiteboardCommand(100));
    const Value mixedAmf0 = Value::ecmaArray(
        {{"long", QString(70000, QChar(u'l'))},
         {"nested",
          Value::object({{"when", Value::date(0)}, {"deep", Value::object({{"x", -0.5}})}})},
         {"text", QString::fromUtf8("\xf0\x9f\x98\x80")}},
        {true, "zero"});

    const std::vector<Case> cases = {
        {"AMF0 connect command",
         "amf0",
         connect.bytes(),
         {"connect", 1.0, canonical(connectCommandObject()), canonical(connectParameterMap())}},
        {"AMF0 whiteboard command", "amf0", encodeAmf0(wbAmf0), {canonical(wbAmf0)}},
        {"AMF0 mixed values", "amf0", encodeAmf0(mixedAmf0), {canonical(mixedAmf0)}},
        {"AMF3 connect map",
         "amf3",
         encodeAmf3(connectParameterMap()),
         {canonical(connectParameterMap())}},
        {"AMF3 whiteboard command 10",
         "amf3",
         encodeAmf3(whiteboardCommand(10)),
         {canonical(whiteboardCommand(10))}},
        {"AMF3 whiteboard command 1000",
         "amf3",
         encodeAmf3(whiteboardCommand(1000)),
         {canonical(whiteboardCommand(1000))}},
        {"AMF3 preferences", "amf3", encodeAmf3(preferences()), {canonical(preferences())}},
        {"AMF3 references and scalars",
         "amf3",
         encodeAmf3(referencesAndScalars()),
         {canonical(referencesAndScalars())}},
    };
    QJsonArray requests;
    for (const Case &c : cases)
        requests.append(decodeRequest(c.codec, c.bytes));
    const QJsonArray results = runBatch(requests);
    ASSERT_EQ(results.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonObject r = results[qsizetype(i)].toObject();
        ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
        EXPECT_EQ(r["values"].toArray(), cases[i].expected)
            << QJsonDocument(r["values"].toArray()).toJson().left(2000).toStdString();
    }
}

// We decode what they encode.
TEST_F(AmfPeer, OurDecodersReadTheirBytes)
{
    // Two anonymous objects, one of them twice (an object reference in both
    // formats), and repeated strings and traits for AMF 3.
    const QJsonObject sharedJson{
        {"array",
         QJsonArray{QJsonObject{{"object", QJsonObject{{"name", "a"}, {"n", 1}}}, {"id", "s"}},
                    QJsonObject{{"object", QJsonObject{{"name", "b"}, {"n", 2.5}}}},
                    QJsonObject{{"sameAs", "s"}}}},
        {"assoc", QJsonObject{}}};
    // (QJsonObject sorts its keys: "n" comes first.)
    const Value shared3 = Value::strictArray({Value::object({{"n", 1}, {"name", "a"}}),
                                              Value::object({{"n", 2.5}, {"name", "b"}}),
                                              Value::object({{"n", 1}, {"name", "a"}})});

    struct Case {
        const char *name;
        const char *codec;
        QJsonValue input;
        Value expected;
    };
    const std::vector<Case> cases = {
        {"AMF0 connect map", "amf0", ordered(connectParameterMap()), connectParameterMap()},
        {"AMF0 whiteboard command", "amf0", ordered(whiteboardCommand(10)),
         asAmf0Peer(whiteboardCommand(10))},
        {"AMF0 shared object", "amf0", sharedJson, asAmf0Peer(shared3)},
        {"AMF0 long string", "amf0", QString(70000, QChar(u'x')),
         Value(QString(70000, QChar(u'x')))},
        {"AMF3 connect map", "amf3", ordered(connectParameterMap()), connectParameterMap()},
        {"AMF3 whiteboard command", "amf3", ordered(whiteboardCommand(100)),
         whiteboardCommand(100)},
        {"AMF3 shared object", "amf3", sharedJson, shared3},
        {"AMF3 integers and doubles", "amf3",
         canonical(Value::strictArray({0x0FFFFFFF, -0x10000000, 268435456.0, -268435457.0, 0.5})),
         Value::strictArray({0x0FFFFFFF, -0x10000000, 268435456.0, -268435457.0, 0.5})},
    };
    QJsonArray requests;
    for (const Case &c : cases)
        requests.append(encodeRequest(c.codec, c.input));
    // The preferences record from its entries, for a byte-for-byte comparison.
    QJsonArray prefsEntries;
    const Value prefs = preferences();
    for (const auto &[key, value] : prefs.members())
        prefsEntries.append(QJsonArray{key, canonical(value)});
    requests.append(QJsonObject{{"op", "encode-prefs"}, {"value", prefsEntries}});

    const QJsonArray results = runBatch(requests);
    ASSERT_EQ(results.size(), qsizetype(cases.size()) + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonObject r = results[qsizetype(i)].toObject();
        ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
        const QByteArray bytes = QByteArray::fromHex(r["hex"].toString().toLatin1());
        DecodeError error;
        const std::optional<Value> v = std::string_view(cases[i].codec) == "amf0"
                                           ? decodeAmf0(bytes, &error)
                                           : decodeAmf3(bytes, &error);
        ASSERT_TRUE(v) << error.message.toStdString() << " at " << error.offset;
        EXPECT_EQ(*v, cases[i].expected);
    }
    {
        SCOPED_TRACE("AMF3 object references resolve to the same value");
        const QByteArray bytes =
            QByteArray::fromHex(results[6].toObject()["hex"].toString().toLatin1());
        const auto v = decodeAmf3(bytes);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->at(0).storageId(), v->at(2).storageId());
        // The second object reused the traits and the key strings.
        EXPECT_LT(bytes.size(), encodeAmf0(shared3).size());
    }
    {
        SCOPED_TRACE("preferences record");
        const QJsonObject r = results.last().toObject();
        ASSERT_TRUE(r["ok"].toBool()) << r["error"].toString().toStdString();
        const QByteArray theirs = QByteArray::fromHex(r["hex"].toString().toLatin1());
        EXPECT_EQ(encodeAmf3(preferences()), theirs);
        const auto v = decodeAmf3(theirs);
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, preferences());
        EXPECT_TRUE(v->get("SelectedMic").isInteger());
        EXPECT_TRUE(v->get("SelectedCamera").isString());
    }
}

} // namespace
