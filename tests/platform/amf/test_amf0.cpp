#include "amftesthelpers.h"
#include "platform/amf/amf0.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vz::amf;

namespace {

TEST(Amf0, ByteTable)
{
    const struct {
        Value value;
        const char *bytes;
    } rows[] = {
        {Value(1.5), "00 3f f8 00 00 00 00 00 00"},
        {Value(true), "01 01"},
        {Value(false), "01 00"},
        {Value("ab"), "02 00 02 61 62"},
        {Value(QString()), "02 00 00"},
        {Value::null(), "05"},
        {Value::undefined(), "06"},
        {Value::date(1700000000000.0), "0b 42 78 bc fe 56 80 00 00 00 00"},
        {Value::object({{"a", 1.0}}), "03 00 01 61 00 3f f0 00 00 00 00 00 00 00 00 09"},
        {Value::object({{"v", "x"}}, "Cls"), "10 00 03 43 6c 73 00 01 76 02 00 01 78 00 00 09"},
        {Value::strictArray({true, Value::null()}), "0a 00 00 00 02 01 01 05"},
        {Value::ecmaArray({{"k", false}}, {Value::null()}),
         "08 00 00 00 02 00 01 30 05 00 01 6b 01 00 00 00 09"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(encodeAmf0(row.value), hexBytes(row.bytes));
        const auto back = decodeAmf0(hexBytes(row.bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, row.value);
    }
}

TEST(Amf0, IntegerIsWrittenAsNumber)
{
    EXPECT_EQ(encodeAmf0(Value::integer(1)), hexBytes("00 3f f0 00 00 00 00 00 00"));
    const auto back = decodeAmf0(encodeAmf0(Value::integer(-7)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isNumber());
    EXPECT_EQ(back->toNumber(), -7.0);
}

TEST(Amf0, LongStringFromTheFirstByteOver65535)
{
    const QString fits(0xFFFF, QChar(u'a'));
    const QByteArray shortBytes = encodeAmf0(fits);
    EXPECT_EQ(shortBytes.left(3), hexBytes("02 ff ff"));
    EXPECT_EQ(shortBytes.size(), 3 + 0xFFFF);

    const QString over(0x10000, QChar(u'a'));
    const QByteArray longBytes = encodeAmf0(over);
    EXPECT_EQ(longBytes.left(5), hexBytes("0c 00 01 00 00"));
    EXPECT_EQ(*decodeAmf0(longBytes), Value(over));

    // Counted in UTF-8 bytes, not characters: 32768 two-byte characters.
    const QString wide(0x8000, QChar(0xE9));
    EXPECT_EQ(encodeAmf0(wide).at(0), char(0x0C));
}

TEST(Amf0, DateTimeZoneFieldIsIgnored)
{
    const auto v = decodeAmf0(hexBytes("0b 42 78 bc fe 56 80 00 00 ff 88"));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value::date(1700000000000.0));
}

TEST(Amf0, EcmaArrayCountIsOnlyAHint)
{
    // Count 0 but two members, as some servers write it.
    const auto v = decodeAmf0(hexBytes("08 00 00 00 00 00 01 61 05 00 01 62 01 01 00 00 09"));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value::ecmaArray({{"a", Value::null()}, {"b", true}}));
}

TEST(Amf0, EcmaArrayLeadingIndexKeysAreItsDensePart)
{
    const Value v = Value::ecmaArray({{"name", "x"}}, {"a", "b"});
    const auto back = decodeAmf0(encodeAmf0(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // Keys out of order stay associative.
    const auto odd = decodeAmf0(hexBytes("08 00 00 00 01 00 01 31 05 00 00 09"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, Value::ecmaArray({{"1", Value::null()}}));
}

TEST(Amf0, EmptyKeyMemberIsNotTheEnd)
{
    const Value v = Value::object({{"", 1.0}});
    const auto back = decodeAmf0(encodeAmf0(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}

TEST(Amf0, ReferencesResolveToEarlierComplexValues)
{
    // [ {a:null}, ref 1 ] : index 0 is the strict array, 1 the object.
    const auto v = decodeAmf0(hexBytes("0a 00 00 00 02 03 00 01 61 05 00 00 09 07 00 01"));
    ASSERT_TRUE(v);
    const Value obj = Value::object({{"a", Value::null()}});
    EXPECT_EQ(*v, Value::strictArray({obj, obj}));
}

TEST(Amf0, OtherMarkers)
{
    EXPECT_EQ(*decodeAmf0(hexBytes("0d")), Value::undefined()); // unsupported
    EXPECT_EQ(*decodeAmf0(hexBytes("0f 00 00 00 03 3c 61 3e")), Value("<a>"));
    // The switch to AMF 3 carries one AMF 3 value.
    EXPECT_EQ(*decodeAmf0(hexBytes("11 04 81 00")), Value::integer(0x80));
    EXPECT_EQ(*decodeAmf0(hexBytes("11 09 05 01 06 03 61 06 00")), Value::strictArray({"a", "a"}));
}

TEST(Amf0, ByteArrayGoesThroughTheAmf3Switch)
{
    const Value v = Value::byteArray("xyz");
    EXPECT_EQ(encodeAmf0(v), hexBytes("11 0c 07 78 79 7a"));
    EXPECT_EQ(*decodeAmf0(encodeAmf0(v)), v);
}

TEST(Amf0, EachSwitchHasFreshAmf3Tables)
{
    const QByteArray in = hexBytes("11 06 03 61 11 06 00");
    Amf0Reader r(in);
    EXPECT_EQ(*r.read(), Value("a"));
    EXPECT_FALSE(r.read());
    EXPECT_EQ(r.error().offset, 6); // the string reference
}

TEST(Amf0, ReaderReadsASequenceAndErrorsStick)
{
    // A command: name, transaction id, null, then a truncated number.
    const QByteArray in = hexBytes("02 00 04 70 6c 61 79 00 40 00 00 00 00 00 00 00 05 00 00");
    Amf0Reader r(in);
    EXPECT_EQ(*r.read(), Value("play"));
    EXPECT_EQ(*r.read(), Value(2.0));
    EXPECT_EQ(*r.read(), Value::null());
    EXPECT_FALSE(r.atEnd());
    EXPECT_FALSE(r.read());
    EXPECT_TRUE(r.hasError());
    const DecodeError first = r.error();
    EXPECT_FALSE(first.message.isEmpty());
    EXPECT_FALSE(r.read());
    EXPECT_EQ(r.error().message, first.message);
}

TEST(Amf0RoundTrip, NestedValues)
{
    const Value v = Value::strictArray(
        {"whiteboard", Value::date(1700000000123.0), "draw",
         Value::strictArray(
             {"paint", Value::strictArray({Value::strictArray({"point", 1.0, 2.0, 3.0, 4.0})}), 0.0,
              3.0, 16711680.0, 7.0, 10.5, 20.25, 100.0, 50.0, "paint7"}),
         Value::object({{"n", std::nan("")}, {"u", Value::undefined()}}, "a.B"),
         Value::ecmaArray({{"k", -0.0}}), QString::fromUtf8("\xe2\x82\xac")});
    const auto back = decodeAmf0(encodeAmf0(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}

TEST(Amf0Writer, ReportsAKeyItCannotWrite)
{
    Amf0Writer w;
    w.write(Value::object({{QString(0x10000, QChar(u'k')), 1.0}, {"ok", 2.0}}));
    EXPECT_FALSE(w.ok());
    const auto back = decodeAmf0(w.bytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value::object({{"ok", 2.0}}));
}

} // namespace
