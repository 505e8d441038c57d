#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vz {

// Parses the JSON text of one callback argument. Unlike QJsonDocument, it accepts a
// bare value ("123", "\"abc\"", "true", "null") as well as an object or an array.
// Malformed text, text longer than kMaxTextBytes and nesting deeper than the
// parser's limit give no value; nothing here throws or asserts on input.
//
// The typed helpers apply the rule for bare values: a value is used only when its
// JSON type is the expected one; otherwise (malformed text included) a number
// becomes 0, a text none, a flag false and a whole number 0.
class JsonText {
public:
    // A callback text is one AMF string, which is capped at the same size.
    static constexpr qsizetype kMaxTextBytes = 16 << 20;

    static std::optional<QJsonValue> parse(const QByteArray &utf8, QString *error = nullptr);
    static std::optional<QJsonValue> parse(const QString &text, QString *error = nullptr);

    static double number(const QString &text);
    static QString text(const QString &text);
    static bool flag(const QString &text);
    // A JSON number without fraction within the 32-bit signed range.
    static int integer(const QString &text);
};

} // namespace vz
