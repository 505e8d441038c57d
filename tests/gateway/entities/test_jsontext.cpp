#include "gateway/entities/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;

namespace {

struct BareRow {
    const char *text;
    bool parses;
    QJsonValue::Type type; // when it parses
    double number;         // JsonText::number
    const char *asText;    // JsonText::text; nullptr: none
    bool flag;             // JsonText::flag
    int integer;           // JsonText::integer
};

constexpr auto U = QJsonValue::Undefined;

const BareRow kBareRows[] = {
    // The expected type
    {"123", true, QJsonValue::Double, 123, nullptr, false, 123},
    {"  42\n", true, QJsonValue::Double, 42, nullptr, false, 42},
    {"-1.5", true, QJsonValue::Double, -1.5, nullptr, false, 0},
    {"2147483648", true, QJsonValue::Double, 2147483648.0, nullptr, false, 0},
    {"\"abc\"", true, QJsonValue::String, 0, "abc", false, 0},
    {"\"\"", true, QJsonValue::String, 0, "", false, 0},
    {"\"a\\\"b\\u00e9\"", true, QJsonValue::String, 0, "a\"b\xc3\xa9", false, 0},
    {"true", true, QJsonValue::Bool, 0, nullptr, true, 0},
    {"false", true, QJsonValue::Bool, 0, nullptr, false, 0},
    {"null", true, QJsonValue::Null, 0, nullptr, false, 0},
    // Another type than expected
    {"\"42\"", true, QJsonValue::String, 0, "42", false, 0},
    {"\"true\"", true, QJsonValue::String, 0, "true", false, 0},
    {"1", true, QJsonValue::Double, 1, nullptr, false, 1},
    {"[1]", true, QJsonValue::Array, 0, nullptr, false, 0},
    {"[]", true, QJsonValue::Array, 0, nullptr, false, 0},
    {"{\"a\":1}", true, QJsonValue::Object, 0, nullptr, false, 0},
    {" {}", true, QJsonValue::Object, 0, nullptr, false, 0},
    // Malformed
    {"", false, U, 0, nullptr, false, 0},
    {"   ", false, U, 0, nullptr, false, 0},
    {"abc", false, U, 0, nullptr, false, 0},
    {"tru", false, U, 0, nullptr, false, 0},
    {"'abc'", false, U, 0, nullptr, false, 0},
    {"\"unterminated", false, U, 0, nullptr, false, 0},
    {"1e400", false, U, 0, nullptr, false, 0},
    {"NaN", false, U, 0, nullptr, false, 0},
    {"0x10", false, U, 0, nullptr, false, 0},
    {"{\"a\":1", false, U, 0, nullptr, false, 0},
    // Attempts to smuggle a second value past the wrapping list
    {"1],[2", false, U, 0, nullptr, false, 0},
    {"1,2", false, U, 0, nullptr, false, 0},
    {"\"a\",\"b\"", false, U, 0, nullptr, false, 0},
    {"1]", false, U, 0, nullptr, false, 0},
    {"]", false, U, 0, nullptr, false, 0},
    {"][", false, U, 0, nullptr, false, 0},
    {"\"a\"]", false, U, 0, nullptr, false, 0},
    {"1] [2", false, U, 0, nullptr, false, 0},
    {"{}{}", false, U, 0, nullptr, false, 0},
    {"[1] [2]", false, U, 0, nullptr, false, 0},
    {"[1],[2]", false, U, 0, nullptr, false, 0},
    {"true false", false, U, 0, nullptr, false, 0},
};

} // namespace

TEST(BareValues, Table)
{
    for (const BareRow &row : kBareRows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        const auto parsed = JsonText::parse(text);
        ASSERT_EQ(parsed.has_value(), row.parses);
        if (parsed) {
            EXPECT_EQ(parsed->type(), row.type);
        }
        EXPECT_EQ(JsonText::number(text), row.number);
        const QString asText = JsonText::text(text);
        if (row.asText) {
            EXPECT_EQ(asText, QString::fromUtf8(row.asText));
        } else {
            EXPECT_TRUE(asText.isNull());
        }
        EXPECT_EQ(JsonText::flag(text), row.flag);
        EXPECT_EQ(JsonText::integer(text), row.integer);
    }
}

TEST(BareValues, ObjectsAndArraysKeepTheirContent)
{
    const auto object = JsonText::parse(QStringLiteral("{\"id\":\"_whiteboard\",\"n\":[1,2]}"));
    ASSERT_TRUE(object && object->isObject());
    EXPECT_EQ(object->toObject().value(QStringLiteral("id")).toString(), "_whiteboard");
    EXPECT_EQ(object->toObject().value(QStringLiteral("n")).toArray().size(), 2);

    const auto array = JsonText::parse(QStringLiteral("[[\"a\"],{\"b\":true}]"));
    ASSERT_TRUE(array && array->isArray());
    EXPECT_EQ(array->toArray().size(), 2);
}

TEST(BareValues, HostileInputFailsCleanly)
{
    QString error;
    // A NUL byte inside the text.
    EXPECT_FALSE(JsonText::parse(QByteArray("1\0", 2), &error));
    EXPECT_FALSE(error.isEmpty());
    // Text beyond the size cap.
    QByteArray huge(JsonText::kMaxTextBytes + 1, ' ');
    huge[0] = '1';
    EXPECT_FALSE(JsonText::parse(huge));
    // Nesting far beyond the parser's limit, both as a document and as a bare value.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_FALSE(JsonText::parse(deep));
    EXPECT_FALSE(JsonText::parse(QByteArray(" ") + deep));
    QByteArray deepObject;
    for (int i = 0; i < 50000; ++i)
        deepObject += "{\"a\":";
    EXPECT_FALSE(JsonText::parse(deepObject + "1" + QByteArray(50000, '}')));
    // Invalid UTF-8 does not crash; whatever it yields is one value or nothing.
    const auto bad = JsonText::parse(QByteArray("\"\xff\xfe\""));
    if (bad) {
        EXPECT_TRUE(bad->isString());
    }
}
