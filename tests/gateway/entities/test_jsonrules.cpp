#include "gateway/entities/jsonrules.h"
#include "gateway/entities/jsontext.h"
#include "gateway/entities/recordreader.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vz;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

enum class Kind { Text, Boolean, Int, Number, Date, List };

// What a field of `kind` read by `rule` holds, as a short printable text:
// none, "text", true/false, numbers by numberToText, dates in ISO form or invalid,
// lists as compact JSON.
std::string readAs(Kind kind, ReadingRule rule, const char *valueJson)
{
    QJsonObject source;
    if (valueJson) {
        const auto value = JsonText::parse(QByteArray(valueJson));
        if (!value)
            return "<bad row>";
        source.insert(QStringLiteral("k"), *value);
    }
    const RecordReader r(source, rule);
    switch (kind) {
    case Kind::Text: {
        const QString t = r.text("k");
        return t.isNull() ? "none" : '"' + t.toStdString() + '"';
    }
    case Kind::Boolean:
        return r.boolean("k") ? "true" : "false";
    case Kind::Int:
        return std::to_string(r.integer("k"));
    case Kind::Number:
        return JsonRules::numberToText(r.number("k")).toStdString();
    case Kind::Date: {
        const QDateTime d = r.date("k");
        return d.isValid() ? d.toUTC().toString(Qt::ISODateWithMs).toStdString() : "invalid";
    }
    case Kind::List: {
        const auto list = r.list("k");
        return list ? QJsonDocument(*list).toJson(QJsonDocument::Compact).toStdString() : "none";
    }
    }
    return {};
}

struct RuleRow {
    Kind kind;
    ReadingRule rule;
    const char *value; // JSON text of the value; nullptr: the key is missing
    const char *expected;
};

constexpr auto C = ReadingRule::Converting;
constexpr auto S = ReadingRule::Strict;

const RuleRow kRuleRows[] = {
    // Converting reading: text
    {Kind::Text, C, nullptr, "none"},
    {Kind::Text, C, "null", "none"},
    {Kind::Text, C, "\"abc\"", "\"abc\""},
    {Kind::Text, C, "\"\"", "\"\""},
    {Kind::Text, C, "42", "\"42\""},
    {Kind::Text, C, "2.5", "\"2.5\""},
    {Kind::Text, C, "-0.000001", "\"-0.000001\""},
    {Kind::Text, C, "1e21", "\"1e+21\""},
    {Kind::Text, C, "true", "\"true\""},
    {Kind::Text, C, "false", "\"false\""},
    {Kind::Text, C, "[1]", "none"},
    {Kind::Text, C, "{\"a\":1}", "none"},
    // Converting reading: Boolean
    {Kind::Boolean, C, nullptr, "false"},
    {Kind::Boolean, C, "null", "false"},
    {Kind::Boolean, C, "\"\"", "false"},
    {Kind::Boolean, C, "\"false\"", "true"},
    {Kind::Boolean, C, "\"0\"", "true"},
    {Kind::Boolean, C, "0", "false"},
    {Kind::Boolean, C, "-0.5", "true"},
    {Kind::Boolean, C, "true", "true"},
    {Kind::Boolean, C, "false", "false"},
    {Kind::Boolean, C, "[]", "false"},
    {Kind::Boolean, C, "{}", "false"},
    // Converting reading: int
    {Kind::Int, C, nullptr, "0"},
    {Kind::Int, C, "null", "0"},
    {Kind::Int, C, "\"12\"", "12"},
    {Kind::Int, C, "\" 12 \"", "12"},
    {Kind::Int, C, "\"0x10\"", "16"},
    {Kind::Int, C, "\"-2.9\"", "-2"},
    {Kind::Int, C, "\"\"", "0"},
    {Kind::Int, C, "\"abc\"", "0"},
    {Kind::Int, C, "\"Infinity\"", "0"},
    {Kind::Int, C, "\"1e300\"", "0"},
    {Kind::Int, C, "2.9", "2"},
    {Kind::Int, C, "-2.9", "-2"},
    {Kind::Int, C, "2147483648", "-2147483648"},
    {Kind::Int, C, "4294967297", "1"},
    {Kind::Int, C, "-1e300", "0"},
    {Kind::Int, C, "true", "1"},
    {Kind::Int, C, "false", "0"},
    {Kind::Int, C, "[7]", "0"},
    {Kind::Int, C, "{}", "0"},
    // Converting reading: Number
    {Kind::Number, C, nullptr, "NaN"},
    {Kind::Number, C, "null", "0"},
    {Kind::Number, C, "\"2.5\"", "2.5"},
    {Kind::Number, C, "\"\"", "0"},
    {Kind::Number, C, "\"abc\"", "NaN"},
    {Kind::Number, C, "\"1e400\"", "Infinity"},
    {Kind::Number, C, "2.5", "2.5"},
    {Kind::Number, C, "1e300", "1e+300"},
    {Kind::Number, C, "true", "1"},
    {Kind::Number, C, "false", "0"},
    {Kind::Number, C, "[]", "NaN"},
    {Kind::Number, C, "{}", "NaN"},
    // Converting reading: Date
    {Kind::Date, C, nullptr, "invalid"},
    {Kind::Date, C, "null", "1970-01-01T00:00:00.000Z"},
    {Kind::Date, C, "0", "1970-01-01T00:00:00.000Z"},
    {Kind::Date, C, "1709632800123", "2024-03-05T10:00:00.123Z"},
    {Kind::Date, C, "1709632800123.9", "2024-03-05T10:00:00.123Z"},
    {Kind::Date, C, "-1000", "1969-12-31T23:59:59.000Z"},
    {Kind::Date, C, "9e15", "invalid"},
    {Kind::Date, C, "1e300", "invalid"},
    {Kind::Date, C, "\"2024-03-05T10:00:00.123Z\"", "2024-03-05T10:00:00.123Z"},
    {Kind::Date, C, "\"2024-03-05T12:00:00+02:00\"", "2024-03-05T10:00:00.000Z"},
    {Kind::Date, C, "\"Tue, 05 Mar 2024 10:00:00 +0000\"", "2024-03-05T10:00:00.000Z"},
    {Kind::Date, C, "\"not a date\"", "invalid"},
    {Kind::Date, C, "\"\"", "invalid"},
    {Kind::Date, C, "true", "invalid"},
    {Kind::Date, C, "{}", "invalid"},
    // Strict reading: text
    {Kind::Text, S, nullptr, "none"},
    {Kind::Text, S, "null", "none"},
    {Kind::Text, S, "\"abc\"", "\"abc\""},
    {Kind::Text, S, "42", "none"},
    {Kind::Text, S, "true", "none"},
    {Kind::Text, S, "[\"abc\"]", "none"},
    {Kind::Text, S, "{}", "none"},
    // Strict reading: Boolean
    {Kind::Boolean, S, nullptr, "false"},
    {Kind::Boolean, S, "null", "false"},
    {Kind::Boolean, S, "true", "true"},
    {Kind::Boolean, S, "false", "false"},
    {Kind::Boolean, S, "\"true\"", "false"},
    {Kind::Boolean, S, "1", "false"},
    {Kind::Boolean, S, "[true]", "false"},
    // Strict reading: int
    {Kind::Int, S, nullptr, "0"},
    {Kind::Int, S, "null", "0"},
    {Kind::Int, S, "3", "3"},
    {Kind::Int, S, "-0.0", "0"},
    {Kind::Int, S, "3.0", "3"},
    {Kind::Int, S, "3.5", "0"},
    {Kind::Int, S, "12.5", "0"},
    {Kind::Int, S, "2147483647", "2147483647"},
    {Kind::Int, S, "-2147483648", "-2147483648"},
    {Kind::Int, S, "2147483648", "0"},
    {Kind::Int, S, "-2147483649", "0"},
    {Kind::Int, S, "1e300", "0"},
    {Kind::Int, S, "\"3\"", "0"},
    {Kind::Int, S, "true", "0"},
    {Kind::Int, S, "[3]", "0"},
    // Strict reading: Number
    {Kind::Number, S, nullptr, "0"},
    {Kind::Number, S, "null", "0"},
    {Kind::Number, S, "2.5", "2.5"},
    {Kind::Number, S, "-1e300", "-1e+300"},
    {Kind::Number, S, "\"2.5\"", "0"},
    {Kind::Number, S, "true", "0"},
    {Kind::Number, S, "{}", "0"},
    // Lists (either rule)
    {Kind::List, S, nullptr, "none"},
    {Kind::List, S, "null", "none"},
    {Kind::List, S, "[1,\"a\"]", "[1,\"a\"]"},
    {Kind::List, S, "[]", "[]"},
    {Kind::List, S, "{\"0\":1}", "none"},
    {Kind::List, S, "\"[]\"", "none"},
    {Kind::List, C, "[2]", "[2]"},
    {Kind::List, C, "3", "none"},
};

} // namespace

TEST(ReadingRules, FieldKindsTable)
{
    for (const RuleRow &row : kRuleRows) {
        SCOPED_TRACE(std::string(row.rule == C ? "converting " : "strict ") + "kind " +
                     std::to_string(int(row.kind)) + " value " +
                     (row.value ? row.value : "<missing>"));
        EXPECT_EQ(readAs(row.kind, row.rule, row.value), row.expected);
    }
}

TEST(ReadingRules, SourceThatIsNotAnObjectReadsAsEmpty)
{
    for (const QJsonValue &source :
         {QJsonValue(5), QJsonValue(QStringLiteral("x")), QJsonValue(QJsonArray{1, 2})}) {
        const RecordReader r(source, ReadingRule::Converting);
        EXPECT_TRUE(r.hasSource());
        EXPECT_TRUE(std::isnan(r.number("0")));
        EXPECT_TRUE(r.text("length").isNull());
    }
    EXPECT_FALSE(RecordReader(QJsonValue(), ReadingRule::Strict).hasSource());
    EXPECT_FALSE(RecordReader(QJsonValue(QJsonValue::Undefined), ReadingRule::Strict).hasSource());
}

TEST(ReadingRules, StrictObject)
{
    EXPECT_TRUE(JsonRules::strictObject(QJsonObject{{"a", 1}}).has_value());
    EXPECT_FALSE(JsonRules::strictObject(QJsonArray{}).has_value());
    EXPECT_FALSE(JsonRules::strictObject(QJsonValue()).has_value());
}

// Conversions from a number to an integer never leave the defined range, whatever
// the number: JSON itself cannot carry NaN or infinities, but values built in code
// and texts spelling them can.
TEST(ReadingRules, NumberToIntegerIsTotal)
{
    struct Row {
        double in;
        int wrapped; // converting reading
        int strict;  // strict reading and bare values
    };
    const Row rows[] = {
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {1e300, 0, 0},
        {-1e300, 0, 0},
        {2147483648.0, -2147483647 - 1, 0},
        {2147483647.0, 2147483647, 2147483647},
        {-2147483648.0, -2147483647 - 1, -2147483647 - 1},
        {-2147483649.0, 2147483647, 0},
        {4294967296.0, 0, 0},
        {4294967301.0, 5, 0},
        {1e10, 1410065408, 0},
        {2.9, 2, 0},
        {-2.9, -2, 0},
        {0.5, 0, 0},
        {-0.5, 0, 0},
        {-0.0, 0, 0},
        {std::numeric_limits<double>::denorm_min(), 0, 0},
        {std::numeric_limits<double>::max(), 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(JsonRules::toInt32(row.in), row.wrapped);
        EXPECT_EQ(JsonRules::toInt(QJsonValue(row.in)), row.wrapped);
        EXPECT_EQ(JsonRules::strictInt(QJsonValue(row.in)), row.strict);
        EXPECT_EQ(JsonRules::dateFromMs(row.in).isValid(),
                  std::isfinite(row.in) && std::abs(row.in) <= 8.64e15);
    }
}

TEST(ReadingRules, TextToNumber)
{
    struct Row {
        const char16_t *text;
        double expected; // NaN: not numeric
    };
    const Row rows[] = {
        {u"", 0},
        {u"   ", 0},
        {u" 12 ", 12},
        {u"\t-3\n", -3},
        {u"+1", 1},
        {u"-1.5e3", -1500},
        {u"1E-2", 0.01},
        {u".5", 0.5},
        {u"5.", 5},
        {u"0001", 1},
        {u"0x1A", 26},
        {u"0X1a", 26},
        {u"Infinity", kInf},
        {u"+Infinity", kInf},
        {u"-Infinity", -kInf},
        {u"1e400", kInf},
        {u"-1e400", -kInf},
        {u"1e-400", 0},
        {u"-0x1A", kNaN},
        {u"0x", kNaN},
        {u"0x1G", kNaN},
        {u"inf", kNaN},
        {u"nan", kNaN},
        {u"NaN", kNaN},
        {u"infinity", kNaN},
        {u"1e", kNaN},
        {u"e5", kNaN},
        {u".", kNaN},
        {u"-", kNaN},
        {u"1,5", kNaN},
        {u"1_000", kNaN},
        {u"12abc", kNaN},
        {u"1 2", kNaN},
        {u"\u0661\u0662", kNaN}, // digits of another script
        {u"\uff11", kNaN},       // full-width one
    };
    for (const Row &row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        const double got = JsonRules::textToNumber(text);
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, row.expected);
        }
    }
}

TEST(ReadingRules, NumberToShortestText)
{
    struct Row {
        double in;
        const char *text;
    };
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-42, "-42"},
        {2.5, "2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(JsonRules::numberToText(row.in).toStdString(), row.text);
    }
}

TEST(ReadingRules, IndexKeyedObjectsBecomeListsInNumericOrder)
{
    struct Row {
        const char *json;
        const char *expected;
    };
    const Row rows[] = {
        {"[\"a\",\"b\",\"c\"]", "[\"a\",\"b\",\"c\"]"},
        {"{\"2\":\"c\",\"0\":\"a\",\"10\":\"k\",\"1\":\"b\"}", "[\"a\",\"b\",\"c\",\"k\"]"},
        {"{\"9\":9,\"10\":10,\"100\":100,\"11\":11}", "[9,10,11,100]"},
        {"{\"5\":\"x\",\"7\":\"y\"}", "[\"x\",\"y\"]"}, // gaps leave no hole
        {"{\"1\":\"one\",\"a\":1,\"-1\":2,\"1.5\":3,\"\":4,\" 2\":5}", "[\"one\"]"},
        {"{\"100000000000000000000\":\"big\",\"99999999999999999999\":\"less\"}",
         "[\"less\",\"big\"]"},
        {"{\"2\":\"two\",\"1\":\"one\",\"01\":\"zero-one\"}", "[\"zero-one\",\"one\",\"two\"]"},
        {"{\"0\":{\"1\":\"b\",\"0\":\"a\"}}", "[{\"0\":\"a\",\"1\":\"b\"}]"}, // one level only
        {"{}", "[]"},
        {"[]", "[]"},
        {"null", "[]"},
        {"3", "[]"},
        {"\"0,1\"", "[]"},
        {"true", "[]"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        const QJsonArray list = JsonRules::indexedList(*JsonText::parse(QByteArray(row.json)));
        EXPECT_EQ(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString(), row.expected);
    }
    EXPECT_TRUE(JsonRules::indexedList(QJsonValue(QJsonValue::Undefined)).isEmpty());
}

TEST(ReadingRules, WebAddressesNeedAnHttpScheme)
{
    struct Row {
        const char16_t *address;
        bool kept;
    };
    const Row rows[] = {
        {u"http://example.org/a.png", true},
        {u"https://example.org/a.png", true},
        {u"HTTPS://example.org/doc.pdf", true},
        {u"HtTp://example.org", true},
        {u"https://cdn.example.org/{session.key}/p/1.png?t={user.token}", true},
        {u"ftp://example.org/a.png", false},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"data:text/html,<b>x</b>", false},
        {u"//example.org/a.png", false},
        {u"/docs/a.png", false},
        {u"http:/example.org", false},
        {u"http:example.org", false},
        {u" http://example.org", false},
        {u"https\u017f://example.org", false}, // long s folds to s in Unicode case folding
        {u"http\u017f://example.org", false},
        {u"", false},
    };
    for (const Row &row : rows) {
        const QString address = QString::fromUtf16(row.address);
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(JsonRules::isWebAddress(address), row.kept);
        EXPECT_EQ(JsonRules::webAddressOnly(address), row.kept ? address : QString());
    }
    EXPECT_TRUE(JsonRules::webAddressOnly(QString()).isNull());
}

TEST(ReadingRules, DateToMilliseconds)
{
    EXPECT_TRUE(std::isnan(JsonRules::dateToMs(std::nullopt)));
    EXPECT_TRUE(std::isnan(JsonRules::dateToMs(QDateTime())));
    EXPECT_EQ(JsonRules::dateToMs(JsonRules::dateFromMs(1709632800123.0)), 1709632800123.0);
}
