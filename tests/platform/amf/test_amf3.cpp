#include "amftesthelpers.h"
#include "platform/amf/amf3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vz::amf;

namespace {

struct IntRow {
    int value;
    const char *bytes;
    bool asDouble;
};

// Integers at every boundary of the variable-length 29-bit encoding, and the
// first values outside the signed 29-bit range, which become doubles.
const IntRow kIntRows[] = {
    {0, "04 00", false},
    {0x7F, "04 7f", false},
    {0x80, "04 81 00", false},
    {0x3FFF, "04 ff 7f", false},
    {0x4000, "04 81 80 00", false},
    {0x1FFFFF, "04 ff ff 7f", false},
    {0x200000, "04 80 c0 80 00", false},
    {0x0FFFFFFF, "04 bf ff ff ff", false},
    {-1, "04 ff ff ff ff", false},
    {-2, "04 ff ff ff fe", false},
    {-0x10000000, "04 c0 80 80 00", false},
    {0x10000000, "05 41 b0 00 00 00 00 00 00", true},
    {-0x10000001, "05 c1 b0 00 00 01 00 00 00", true},
    {std::numeric_limits<int>::max(), "05 41 df ff ff ff c0 00 00", true},
};

TEST(Amf3Integer, BoundaryByteTable)
{
    for (const IntRow &row : kIntRows) {
        SCOPED_TRACE(row.value);
        const QByteArray expected = hexBytes(row.bytes);
        EXPECT_EQ(encodeAmf3(Value::integer(row.value)), expected);
        const auto back = decodeAmf3(expected);
        ASSERT_TRUE(back);
        if (row.asDouble) {
            EXPECT_TRUE(back->isNumber());
            EXPECT_EQ(back->toNumber(), double(row.value));
        } else {
            EXPECT_EQ(*back, Value::integer(row.value));
        }
    }
}

TEST(Amf3Integer, NonCanonicalLongFormsDecode)
{
    EXPECT_EQ(*decodeAmf3(hexBytes("04 80 01")), Value::integer(1));
    EXPECT_EQ(*decodeAmf3(hexBytes("04 80 80 80 01")), Value::integer(1));
    // The fourth byte carries 8 bits: 0x1FFFFFFF is -1.
    EXPECT_EQ(*decodeAmf3(hexBytes("04 ff ff ff ff")), Value::integer(-1));
}

TEST(Amf3Scalars, ByteTable)
{
    const struct {
        Value value;
        const char *bytes;
    } rows[] = {
        {Value::undefined(), "00"},
        {Value::null(), "01"},
        {Value(false), "02"},
        {Value(true), "03"},
        {Value(1.5), "05 3f f8 00 00 00 00 00 00"},
        {Value(QString()), "06 01"},
        {Value("abc"), "06 07 61 62 63"},
        {Value(QString::fromUtf8("\xc3\xa9")), "06 05 c3 a9"},
        {Value::date(1700000000000.0), "08 01 42 78 bc fe 56 80 00 00"},
        {Value::byteArray(QByteArray("\x00\xff", 2)), "0c 05 00 ff"},
        {Value::strictArray(), "09 01 01"},
        {Value::object(), "0a 0b 01 01"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(encodeAmf3(row.value), hexBytes(row.bytes));
        const auto back = decodeAmf3(hexBytes(row.bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, row.value);
    }
}

TEST(Amf3Strings, RepeatsAreReferencesButTheEmptyStringNever)
{
    const Value v = Value::strictArray({"abc", "abc", "", "", "d", "abc", "d"});
    const QByteArray expected = hexBytes("09 0f 01"
                                         "06 07 61 62 63"
                                         "06 00"
                                         "06 01"
                                         "06 01"
                                         "06 03 64"
                                         "06 00"
                                         "06 02");
    EXPECT_EQ(encodeAmf3(v), expected);
    EXPECT_EQ(*decodeAmf3(expected), v);
}

TEST(Amf3Strings, KeysAndValuesShareOneTable)
{
    // The key "a" and then the value "a": the value is a reference to the key.
    const Value v = Value::object({{"a", "a"}});
    const QByteArray expected = hexBytes("0a 0b 01 03 61 06 00 01");
    EXPECT_EQ(encodeAmf3(v), expected);
    EXPECT_EQ(*decodeAmf3(expected), v);
}

TEST(Amf3Objects, AnonymousObjectsShareTheirTraits)
{
    const Value v =
        Value::strictArray({Value::object({{"a", 1}}), Value::object({{"a", 2}, {"b", true}})});
    const QByteArray expected = hexBytes("09 05 01"
                                         "0a 0b 01 03 61 04 01 01"
                                         "0a 01 00 04 02 03 62 03 01");
    EXPECT_EQ(encodeAmf3(v), expected);
    EXPECT_EQ(*decodeAmf3(expected), v);
}

TEST(Amf3Objects, TypedObjectsAreSealedWithSharedTraits)
{
    const Value p1 = Value::object({{"x", 1}, {"y", 2}}, "geo.Point");
    const Value p2 = Value::object({{"x", 3}, {"y", 4}}, "geo.Point");
    const QByteArray bytes = encodeAmf3(Value::strictArray({p1, p2}));
    const QByteArray expected =
        hexBytes("09 05 01"
                 "0a 23 13 67 65 6f 2e 50 6f 69 6e 74 03 78 03 79 04 01 04 02"
                 "0a 01 04 03 04 04");
    EXPECT_EQ(bytes, expected);
    const auto back = decodeAmf3(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1).className(), QStringLiteral("geo.Point"));
    EXPECT_EQ(*back, Value::strictArray({p1, p2}));
}

TEST(Amf3Objects, SealedAndDynamicMembersTogether)
{
    // Traits: inline, dynamic, one sealed member "s", class "C"; then the dynamic "d".
    const QByteArray in = hexBytes("0a 1b 03 43 03 73 04 05 03 64 06 03 76 01");
    const auto v = decodeAmf3(in);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value::object({{"s", 5}, {"d", "v"}}, "C"));
}

TEST(Amf3References, SameStorageIsWrittenOnceAndReadBackShared)
{
    const Value shared = Value::object({{"a", 1}});
    const Value date = Value::date(0);
    // Table: 0 the outer array, 1 the date, 2 the object, 3 the second date
    // (dates are never referenced by the writer but take a slot).
    const Value v = Value::strictArray({date, shared, date, shared});
    const QByteArray expected = hexBytes("09 09 01"
                                         "08 01 00 00 00 00 00 00 00 00"
                                         "0a 0b 01 03 61 04 01 01"
                                         "08 01 00 00 00 00 00 00 00 00"
                                         "0a 04");
    EXPECT_EQ(encodeAmf3(v), expected);
    const auto back = decodeAmf3(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    EXPECT_EQ(back->at(1).storageId(), back->at(3).storageId());
}

TEST(Amf3References, DateAndByteArrayReferencesResolve)
{
    const QByteArray in = hexBytes("09 09 01"
                                   "08 01 42 78 bc fe 56 80 00 00"
                                   "0c 03 7f"
                                   "08 02"
                                   "0c 04");
    const auto v = decodeAmf3(in);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at(2), Value::date(1700000000000.0));
    EXPECT_EQ(v->at(3), Value::byteArray("\x7f"));
}

TEST(Amf3References, ModifiedCopyIsWrittenInFull)
{
    Value a = Value::object({{"a", 1}});
    Value b = a;
    b.set("a", 2); // detaches: no longer the same storage
    const auto back = decodeAmf3(encodeAmf3(Value::strictArray({a, b})));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1).get("a"), Value(2));
}

TEST(Amf3References, TablesSpanTheValuesOfOneWriterAndReader)
{
    Amf3Writer w;
    w.write("name");
    w.write("name");
    EXPECT_EQ(w.bytes(), hexBytes("06 09 6e 61 6d 65 06 00"));
    Amf3Reader r(w.bytes());
    EXPECT_EQ(*r.read(), Value("name"));
    EXPECT_EQ(*r.read(), Value("name"));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.position(), w.bytes().size());
}

TEST(Amf3Arrays, DenseAssociativeAndMixed)
{
    const Value prefs = Value::ecmaArray({{"ShowHelpPopupOnConnect", false}, {"SelectedMic", 2}});
    const QByteArray prefsBytes = hexBytes("09 01"
                                           "2d 53 68 6f 77 48 65 6c 70 50 6f 70 75 70 4f 6e 43 6f "
                                           "6e 6e 65 63 74 02"
                                           "17 53 65 6c 65 63 74 65 64 4d 69 63 04 02"
                                           "01");
    EXPECT_EQ(encodeAmf3(prefs), prefsBytes);
    EXPECT_EQ(*decodeAmf3(prefsBytes), prefs);

    const Value mixed = Value::ecmaArray({{"k", "v"}}, {1, 2});
    const QByteArray mixedBytes = hexBytes("09 05 03 6b 06 03 76 01 04 01 04 02");
    EXPECT_EQ(encodeAmf3(mixed), mixedBytes);
    EXPECT_EQ(*decodeAmf3(mixedBytes), mixed);

    // Without associative entries an array reads back as a strict array.
    const auto dense = decodeAmf3(encodeAmf3(Value::ecmaArray({}, {1, 2})));
    ASSERT_TRUE(dense);
    EXPECT_EQ(*dense, Value::strictArray({1, 2}));
}

TEST(Amf3Xml, XmlIsReadAsItsText)
{
    EXPECT_EQ(*decodeAmf3(hexBytes("0b 07 3c 61 3e")), Value("<a>"));
    EXPECT_EQ(*decodeAmf3(hexBytes("07 07 3c 61 3e")), Value("<a>"));
    // XML takes an object table slot.
    const auto v = decodeAmf3(hexBytes("09 05 01 0b 07 3c 61 3e 0b 02"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at(1), Value("<a>"));
}

TEST(Amf3RoundTrip, NestedValues)
{
    const Value v = Value::strictArray(
        {"whiteboard", Value::date(1700000000123.0), "draw",
         Value::strictArray({"paint",
                             Value::strictArray({Value::strictArray({"point", 1, 2, 3, 4}),
                                                 Value::strictArray({"point", 3, 4, -5, 6})}),
                             0, 3, 0xFF0000, 7, 10.5, 20.25, 100, 50, "paint7"}),
         Value::null(), Value::undefined(), std::nan(""), -0.0,
         Value::object({{"nested", Value::ecmaArray({{"x", "y"}}, {true})}}),
         Value::byteArray(QByteArray(300, 'z'))});
    const auto back = decodeAmf3(encodeAmf3(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}

TEST(Amf3Writer, ReportsWhatItCannotRepresent)
{
    Amf3Writer w;
    w.write(Value::ecmaArray({{"", 1}, {"k", 2}}));
    EXPECT_FALSE(w.ok());
    const auto back = decodeAmf3(w.bytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value::ecmaArray({{"k", 2}}));

    Value deep = Value::null();
    for (int i = 0; i < kMaxWriteDepth + 2; ++i)
        deep = Value::strictArray({deep});
    Amf3Writer deepWriter;
    deepWriter.write(deep);
    EXPECT_FALSE(deepWriter.ok());

    Amf3Writer fine;
    fine.write(Value::object({{"a", 1}}));
    EXPECT_TRUE(fine.ok());
}

} // namespace

// Traits are shared by class and member names; names holding any character, a NUL included,
// never make two different traits one.
TEST(Amf3Traits, NamesWithANulNeverShareTraits)
{
    const QString nul(QChar(u'\0'));
    const Value a = Value::object({}, QStringLiteral("a") + nul + QStringLiteral("b"));
    const Value b = Value::object({{QStringLiteral("b"), Value(1.0)}}, QStringLiteral("a"));
    const Value c = Value::object({{nul, Value(2.0)}, {nul + nul, Value(3.0)}}, nul);
    const Value d = Value::object({{nul + nul, Value(4.0)}}, nul + nul);
    const Value all = Value::strictArray({a, b, c, d, a, b});
    const std::optional<Value> back = decodeAmf3(encodeAmf3(all));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == all);
}
