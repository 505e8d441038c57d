#include "amftesthelpers.h"
#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"

#include <gtest/gtest.h>

using namespace vz::amf;

namespace {

enum class Codec { Amf0, Amf3 };

std::optional<Value> decode(Codec c, const QByteArray &in, DecodeError *e,
                            const Limits &limits = {})
{
    return c == Codec::Amf0 ? decodeAmf0(in, e, limits) : decodeAmf3(in, e, limits);
}

struct HostileRow {
    const char *name;
    Codec codec;
    QByteArray bytes;
};

// Inputs that must end in a decode error (never a crash, a hang or a huge
// allocation); ASan and UBSan builds run the same table.
std::vector<HostileRow> hostileRows()
{
    return {
        {"AMF0 long string claiming 4 GiB", Codec::Amf0, hexBytes("0c ff ff ff ff 61 62")},
        {"AMF0 long string claiming 16 MiB + 1", Codec::Amf0, hexBytes("0c 01 00 00 01 61")},
        {"AMF0 string past the end", Codec::Amf0, hexBytes("02 00 05 61 62")},
        {"AMF0 strict array claiming 2^32-1 items", Codec::Amf0, hexBytes("0a ff ff ff ff 05")},
        {"AMF0 ECMA array count 2^32-1 and no end", Codec::Amf0, hexBytes("08 ff ff ff ff")},
        {"AMF0 reference past its table", Codec::Amf0, hexBytes("0a 00 00 00 01 07 00 01")},
        {"AMF0 reference at top level", Codec::Amf0, hexBytes("07 00 00")},
        {"AMF0 object referring to itself", Codec::Amf0, hexBytes("03 00 01 61 07 00 00 00 00 09")},
        {"AMF0 object end at top level", Codec::Amf0, hexBytes("09")},
        {"AMF0 object without end", Codec::Amf0, hexBytes("03 00 01 61 05")},
        {"AMF0 movie clip", Codec::Amf0, hexBytes("04")},
        {"AMF0 record set", Codec::Amf0, hexBytes("0e")},
        {"AMF0 unknown marker", Codec::Amf0, hexBytes("12")},
        {"AMF0 strict arrays nested 10,000 deep", Codec::Amf0,
         repeated("0a 00 00 00 01", 10000) + hexBytes("05")},
        {"AMF0 objects nested 10,000 deep", Codec::Amf0, repeated("03 00 01 61", 10000)},
        {"AMF0 switch to a bad AMF 3 value", Codec::Amf0, hexBytes("11 06 02")},
        {"AMF0 empty input", Codec::Amf0, QByteArray()},
        {"AMF0 trailing bytes", Codec::Amf0, hexBytes("05 05")},

        {"AMF3 string reference past its table", Codec::Amf3, hexBytes("06 02")},
        {"AMF3 object reference past its table", Codec::Amf3,
         hexBytes("09 05 01 0a 0b 01 01 0a 04")},
        {"AMF3 array reference to itself", Codec::Amf3, hexBytes("09 03 01 09 00")},
        {"AMF3 traits reference past its table", Codec::Amf3, hexBytes("0a 05")},
        {"AMF3 date reference past its table", Codec::Amf3, hexBytes("08 00")},
        {"AMF3 byte array reference past its table", Codec::Amf3, hexBytes("0c 02")},
        {"AMF3 string of 2^28-1 bytes", Codec::Amf3, hexBytes("06 ff ff ff ff 61")},
        {"AMF3 byte array of 2^28-1 bytes", Codec::Amf3, hexBytes("0c ff ff ff ff 00")},
        {"AMF3 XML of 2^28-1 bytes", Codec::Amf3, hexBytes("0b ff ff ff ff 00")},
        {"AMF3 array of 2^28-1 items", Codec::Amf3, hexBytes("09 ff ff ff ff 01 01")},
        {"AMF3 object of 2^25-1 sealed members", Codec::Amf3, hexBytes("0a ff ff ff f3 01")},
        {"AMF3 externalizable object", Codec::Amf3, hexBytes("0a 07 03 43 00")},
        {"AMF3 vector", Codec::Amf3, hexBytes("0d 03 00 00 00 00 01")},
        {"AMF3 dictionary", Codec::Amf3, hexBytes("11 01 00")},
        {"AMF3 unknown marker", Codec::Amf3, hexBytes("14")},
        {"AMF3 truncated integer", Codec::Amf3, hexBytes("04 ff ff ff")},
        {"AMF3 arrays nested 10,000 deep", Codec::Amf3,
         repeated("09 03 01", 10000) + hexBytes("01")},
        {"AMF3 objects nested 10,000 deep", Codec::Amf3,
         hexBytes("0a 0b 01 03 61") + repeated("0a 01 00", 9999) + hexBytes("01")},
        // Each level is an array of two references to the level below: 2^60
        // values from a few hundred bytes.
        // A strict array of an empty array and then 60 arrays that each hold two
        // references to the one before: 2^60 values from a few hundred bytes.
        {"AMF3 references doubling 60 times", Codec::Amf3,
         [] {
             QByteArray b = hexBytes("09 7b 01 09 01 01"); // 61 items; table 0 and 1
             for (int level = 0; level < 60; ++level) {
                 const char ref = char((level + 1) << 1); // the array before this one
                 b += hexBytes("09 05 01 09") + ref + hexBytes("09") + ref;
             }
             return b;
         }()},
        {"AMF3 empty input", Codec::Amf3, QByteArray()},
    };
}

TEST(AmfHostile, EveryRowIsADecodeError)
{
    for (const HostileRow &row : hostileRows()) {
        SCOPED_TRACE(row.name);
        DecodeError e;
        EXPECT_FALSE(decode(row.codec, row.bytes, &e));
        EXPECT_FALSE(e.message.isEmpty());
        if (qEnvironmentVariableIsSet("AMF_TEST_VERBOSE"))
            qInfo("%s: %s at %lld", row.name, qPrintable(e.message), qlonglong(e.offset));
        EXPECT_GE(e.offset, 0);
        EXPECT_LE(e.offset, row.bytes.size());
    }
}

TEST(AmfHostile, DepthCapIsExact)
{
    Limits limits;
    limits.maxDepth = 3;
    const QByteArray three = repeated("09 03 01", 3) + hexBytes("01");
    const QByteArray four = repeated("09 03 01", 4) + hexBytes("01");
    EXPECT_TRUE(decodeAmf3(three, nullptr, limits));
    EXPECT_FALSE(decodeAmf3(four, nullptr, limits));
    const QByteArray three0 = repeated("0a 00 00 00 01", 3) + hexBytes("05");
    const QByteArray four0 = repeated("0a 00 00 00 01", 4) + hexBytes("05");
    EXPECT_TRUE(decodeAmf0(three0, nullptr, limits));
    EXPECT_FALSE(decodeAmf0(four0, nullptr, limits));
    // The AMF 3 value behind a switch counts on the same depth.
    const QByteArray mixed =
        repeated("0a 00 00 00 01", 2) + hexBytes("11") + repeated("09 03 01", 2) + hexBytes("01");
    EXPECT_FALSE(decodeAmf0(mixed, nullptr, limits));
}

TEST(AmfHostile, ItemAndSizeCaps)
{
    Limits limits;
    limits.maxItems = 2;
    limits.maxStringBytes = 3;
    limits.maxByteArrayBytes = 1;
    EXPECT_TRUE(decodeAmf3(hexBytes("09 05 01 01 01"), nullptr, limits));
    EXPECT_FALSE(decodeAmf3(hexBytes("09 07 01 01 01 01"), nullptr, limits));
    EXPECT_FALSE(decodeAmf3(hexBytes("0a 0b 01 03 61 01 03 62 01 03 63 01 01"), nullptr, limits));
    EXPECT_TRUE(decodeAmf3(hexBytes("06 07 61 62 63"), nullptr, limits));
    EXPECT_FALSE(decodeAmf3(hexBytes("06 09 61 62 63 64"), nullptr, limits));
    EXPECT_FALSE(decodeAmf3(hexBytes("0c 05 00 00"), nullptr, limits));
    EXPECT_FALSE(decodeAmf0(hexBytes("0a 00 00 00 03 05 05 05"), nullptr, limits));
    EXPECT_FALSE(decodeAmf0(hexBytes("08 00 00 00 00 00 01 61 05 00 01 62 05 00 01 63 05 00 00 09"),
                            nullptr, limits));
    EXPECT_FALSE(decodeAmf0(hexBytes("0c 00 00 00 04 61 62 63 64"), nullptr, limits));
}

TEST(AmfHostile, ReferencesCountAgainstTheNodeBudget)
{
    // [ [x], ref 1, ref 1 ]: the referenced array counts each time it is used.
    const QByteArray in = hexBytes("09 07 01 09 03 01 01 09 02 09 02");
    Limits limits;
    limits.maxNodes = 7; // 1 outer + 3 x (array + null) = 7
    EXPECT_TRUE(decodeAmf3(in, nullptr, limits));
    limits.maxNodes = 6;
    EXPECT_FALSE(decodeAmf3(in, nullptr, limits));
}

TEST(AmfHostile, ReferencedTextCountsInFull)
{
    // A 100-byte string, then 20 references to it: 2100 bytes of text.
    const QByteArray text(100, 'x');
    const QByteArray amf3 = hexBytes("09 2b 01 06 81 49") + text + repeated("06 00", 20);
    Limits limits;
    limits.maxExpandedBytes = 2100;
    EXPECT_TRUE(decodeAmf3(amf3, nullptr, limits));
    limits.maxExpandedBytes = 2099;
    DecodeError e;
    EXPECT_FALSE(decodeAmf3(amf3, &e, limits));
    EXPECT_EQ(e.message, QStringLiteral("too much text"));

    // Traits used again by reference bring their member names along.
    const QByteArray traits = hexBytes("09 07 01 0a 13 03 43 03 61 01 0a 01 01 0a 01 01");
    limits.maxExpandedBytes = 6; // "C" and "a" three times
    EXPECT_TRUE(decodeAmf3(traits, nullptr, limits));
    limits.maxExpandedBytes = 5;
    EXPECT_FALSE(decodeAmf3(traits, nullptr, limits));

    // AMF 0: an object holding the string, then 20 references to the object.
    const QByteArray amf0 = hexBytes("0a 00 00 00 15 03 00 01 6b 02 00 64") + text +
                            hexBytes("00 00 09") + repeated("07 00 01", 20);
    limits.maxExpandedBytes = 21 * 101;
    EXPECT_TRUE(decodeAmf0(amf0, nullptr, limits));
    limits.maxExpandedBytes = 21 * 101 - 1;
    EXPECT_FALSE(decodeAmf0(amf0, nullptr, limits));
}

// Every proper prefix of a valid encoding is an error, never a crash.
TEST(AmfHostile, TruncatedEverywhere)
{
    const Value v = Value::strictArray(
        {"whiteboard", Value::date(1700000000123.0), "draw",
         Value::strictArray({"paint",
                             Value::strictArray({Value::strictArray({"point", 1, 2, 300, 70000}),
                                                 Value::strictArray({"point", 1, 2, 300, 70000})}),
                             0, 3, 1.5, "paint7"}),
         Value::object({{"a", Value::ecmaArray({{"k", "v"}}, {true})}}),
         Value::object({{"x", 1}}, "T"), Value::byteArray("bytes"), QString(70000, QChar(u'q'))});
    const QByteArray encodings[] = {encodeAmf0(v), encodeAmf3(v)};
    for (int c = 0; c < 2; ++c) {
        const QByteArray &full = encodings[c];
        ASSERT_TRUE(decode(Codec(c), full, nullptr));
        for (qsizetype n = 0; n < full.size(); n += (n < 2000 ? 1 : 997)) {
            DecodeError e;
            ASSERT_FALSE(decode(Codec(c), full.left(n), &e)) << "codec " << c << " prefix " << n;
            EXPECT_LE(e.offset, n);
        }
    }
}

} // namespace
