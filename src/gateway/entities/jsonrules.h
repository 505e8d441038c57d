#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

namespace vz {

// The two reading rules by which every record turns one JSON value into a field.
// A QJsonValue of type Undefined stands for a missing key.
//
// Converting reading turns any value into the field's kind (as a script engine
// would); strict reading takes the value only when it already has the field's kind
// and otherwise gives the kind's empty value. Bare callback values (a client id, a
// board id, a page) follow the strict rule as well. Objects and lists read into a
// text, flag, integer or number field give that field's empty value under both rules.
class JsonRules {
public:
    // --- Converting reading ---------------------------------------------------------

    // missing/null: none; text: itself; number: its shortest decimal text;
    // true/false: "true"/"false".
    static QString toText(const QJsonValue &value);
    // missing/null: false; text: false only when empty (so "false" gives true);
    // number: false only for 0.
    static bool toBoolean(const QJsonValue &value);
    // missing/null: 0; text: the number it spells, then as a number (0 when it spells
    // none); number: toInt32; true/false: 1/0.
    static int toInt(const QJsonValue &value);
    // missing: NaN; null: 0; text: textToNumber; number: itself; true/false: 1/0.
    static double toNumber(const QJsonValue &value);
    // missing: a date without a valid time; null: the Unix epoch; number: that many
    // milliseconds after the epoch; text: an ISO 8601 or RFC 2822 date text. Anything
    // else, and a moment outside +-8.64e15 ms, gives a date without a valid time.
    static QDateTime toDate(const QJsonValue &value);

    // --- Strict reading --------------------------------------------------------------

    // A JSON string, else none.
    static QString strictText(const QJsonValue &value);
    // JSON true or false, else false.
    static bool strictBoolean(const QJsonValue &value);
    // A JSON number without fraction within the 32-bit signed range, else 0.
    static int strictInt(const QJsonValue &value);
    // Any JSON number, else 0.
    static double strictNumber(const QJsonValue &value);
    // A JSON array, else none.
    static std::optional<QJsonArray> strictList(const QJsonValue &value);
    // A JSON object, else none.
    static std::optional<QJsonObject> strictObject(const QJsonValue &value);

    // --- Shared conversions ------------------------------------------------------------

    // Truncates toward zero and wraps modulo 2^32 into the signed 32-bit range. Total:
    // NaN and both infinities give 0, so 2^31 gives -2^31 and 1e300 gives 0.
    static int toInt32(double number);
    // The number a text spells: surrounding white space is ignored, an empty text is
    // 0, a decimal literal with optional sign and exponent, "0x" hexadecimal, and
    // "Infinity" with optional sign. Anything else is NaN. Overflow gives an
    // infinity, underflow 0.
    static double textToNumber(QStringView text);
    // The shortest decimal text that reads back as the same number, laid out as a
    // script engine prints numbers: 42, 2.5, 1e+21, 1e-7, NaN, Infinity, -Infinity.
    static QString numberToText(double number);
    // A date from milliseconds since the epoch; NaN, infinities and moments beyond
    // +-8.64e15 ms give a date without a valid time. Fractions are dropped.
    static QDateTime dateFromMs(double ms);
    // Milliseconds since the epoch, or NaN for none or a date without a valid time.
    static double dateToMs(const std::optional<QDateTime> &date);

    // Lists the server may send as objects keyed by index texts: a list gives its
    // elements in order; an object gives the values of its index keys (texts of ASCII
    // digits only) in ascending numeric order of the keys, so "10" follows "9" and
    // missing indexes leave no gap; keys that are not index texts are dropped. Any
    // other value (none, null, a number, a text) gives an empty list.
    static QJsonArray indexedList(const QJsonValue &value);

    // Server-supplied addresses are kept only when they use the http or https scheme
    // ("http://" or "https://", in any letter case); anything else gives none.
    static bool isWebAddress(QStringView address);
    static QString webAddressOnly(const QString &address);
};

} // namespace vz
