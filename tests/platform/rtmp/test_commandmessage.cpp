#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"
#include "platform/rtmp/commandmessage.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {
CommandMessage sample()
{
    CommandMessage c;
    c.name = QStringLiteral("connect");
    c.transactionId = 1;
    c.commandObject = amf::Value::object({{QStringLiteral("app"), amf::Value("a/b")},
                                          {QStringLiteral("objectEncoding"), amf::Value(0.0)}});
    c.args.push_back(amf::Value::ecmaArray({{QStringLiteral("displayName"), amf::Value("Zoë")},
                                            {QStringLiteral("fromPhone"), amf::Value("true")}}));
    c.args.push_back(amf::Value::date(1700000000000.0));
    return c;
}
} // namespace

TEST(CommandMessage, RoundTripsInBothEncodings)
{
    for (bool amf3 : {false, true}) {
        SCOPED_TRACE(amf3);
        const CommandMessage c = sample();
        const RtmpMessage m = c.toMessage(amf3);
        EXPECT_EQ(m.type, amf3 ? RtmpMessage::CommandAmf3 : RtmpMessage::CommandAmf0);
        if (amf3) {
            EXPECT_EQ(m.payload[0], '\0');
        }
        QString error;
        const std::optional<CommandMessage> d = CommandMessage::decode(m, {}, &error);
        ASSERT_TRUE(d) << error.toStdString();
        EXPECT_EQ(d->name, c.name);
        EXPECT_EQ(d->transactionId, 1);
        EXPECT_EQ(d->commandObject.get(QStringLiteral("app")).toString(), QStringLiteral("a/b"));
        ASSERT_EQ(d->args.size(), 2u);
        EXPECT_EQ(d->args[0].get(QStringLiteral("displayName")).toString(), QStringLiteral("Zoë"));
        EXPECT_TRUE(d->args[1].isDate());
        EXPECT_EQ(d->args[1].dateMs(), 1700000000000.0);
    }
}

TEST(CommandMessage, AmfZeroBytesAreTheStandardLayout)
{
    CommandMessage c;
    c.name = QStringLiteral("_result");
    c.transactionId = 2;
    c.args.push_back(amf::Value(5.0));
    EXPECT_EQ(c.encode(false),
              hex("02 0007 5f726573756c74  00 4000000000000000  05  00 4014000000000000"));
}

TEST(CommandMessage, Type17WithoutTheLeadingZeroIsRead)
{
    RtmpMessage m;
    m.type = RtmpMessage::CommandAmf3;
    m.payload = hex("02 0004 70696e67  00 0000000000000000  05");
    const std::optional<CommandMessage> c = CommandMessage::decode(m);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, QStringLiteral("ping"));
    EXPECT_TRUE(c->args.empty());
}

struct BadCommand {
    const char *name;
    quint8 type;
    QByteArray payload;
};

class CommandMessageBad : public ::testing::TestWithParam<BadCommand> {};

TEST_P(CommandMessageBad, IsRefusedWithAReason)
{
    RtmpMessage m;
    m.type = GetParam().type;
    m.payload = GetParam().payload;
    QString error;
    EXPECT_FALSE(CommandMessage::decode(m, {}, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

QByteArray deepNesting(int depth)
{
    // AMF 0 strict arrays of one element, nested.
    QByteArray b = hex("02 0001 78 00 0000000000000000");
    for (int i = 0; i < depth; ++i)
        b += hex("0a 00000001");
    b += hex("05");
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandMessageBad,
    ::testing::Values(
        BadCommand{"empty", 20, QByteArray()},
        BadCommand{"nameNotString", 20, hex("00 3ff0000000000000")},
        BadCommand{"txidNotNumber", 20, hex("02 0001 78  02 0001 79")},
        BadCommand{"truncatedArg", 20, hex("02 0001 78  00 0000000000000000 05 02 0010 61")},
        BadCommand{"nesting10000", 20, deepNesting(10000)},
        BadCommand{"amf3RefPastTable", 17, hex("00 02 0001 78 00 0000000000000000 05 11 0a 00")},
        BadCommand{"longString4GiB", 20,
                   hex("02 0001 78 00 0000000000000000 05 0c ffffffff 61 62")},
        BadCommand{"notACommandType", 9, hex("02 0001 78")}),
    [](const auto &info) { return std::string(info.param.name); });
