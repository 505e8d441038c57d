#include "jsonrules.h"

#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vz {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The range of moments a date can hold, as in ECMAScript: 100,000,000 days either
// side of the epoch.
constexpr double kMaxDateMs = 8.64e15;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigit(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// [+-]? (digits (. digits?)? | . digits) ([eE] [+-]? digits)?
bool isDecimalLiteral(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype intDigits = 0;
    while (i < n && isAsciiDigit(s[i])) {
        ++i;
        ++intDigits;
    }
    qsizetype fracDigits = 0;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(s[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isAsciiDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

bool isIndexText(const QString &key)
{
    if (key.isEmpty())
        return false;
    return std::all_of(key.cbegin(), key.cend(), isAsciiDigit);
}

// Orders index texts by their numeric value without converting them, so that keys of
// any length compare correctly.
bool indexLess(QStringView a, QStringView b)
{
    auto strip = [](QStringView s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == u'0')
            ++i;
        return s.mid(i);
    };
    const QStringView sa = strip(a);
    const QStringView sb = strip(b);
    if (sa.size() != sb.size())
        return sa.size() < sb.size();
    return sa.compare(sb) < 0;
}

} // namespace

QString JsonRules::toText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberToText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

bool JsonRules::toBoolean(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    default:
        return false;
    }
}

int JsonRules::toInt(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return toInt32(value.toDouble());
    case QJsonValue::String:
        return toInt32(textToNumber(value.toString()));
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

double JsonRules::toNumber(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return kNaN;
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return textToNumber(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return kNaN;
    }
}

QDateTime JsonRules::toDate(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return dateFromMs(0);
    case QJsonValue::Double:
        return dateFromMs(value.toDouble());
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!date.isValid())
            date = QDateTime::fromString(text, Qt::RFC2822Date);
        if (!date.isValid() || std::abs(double(date.toMSecsSinceEpoch())) > kMaxDateMs)
            return QDateTime();
        return date;
    }
    default:
        return QDateTime();
    }
}

QString JsonRules::strictText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

bool JsonRules::strictBoolean(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

int JsonRules::strictInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0)
        return 0;
    return int(d);
}

double JsonRules::strictNumber(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

std::optional<QJsonArray> JsonRules::strictList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<QJsonObject> JsonRules::strictObject(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

int JsonRules::toInt32(double number)
{
    if (!std::isfinite(number))
        return 0;
    constexpr double two32 = 4294967296.0;
    constexpr double two31 = 2147483648.0;
    double m = std::fmod(std::trunc(number), two32); // exact
    if (m < 0)
        m += two32;
    if (m >= two31)
        m -= two32;
    return int(m);
}

double JsonRules::textToNumber(QStringView text)
{
    const QStringView s = text.trimmed();
    if (s.isEmpty())
        return 0;
    if (s == u"Infinity" || s == u"+Infinity")
        return kInfinity;
    if (s == u"-Infinity")
        return -kInfinity;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double v = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int d = hexDigit(s[i]);
            if (d < 0)
                return kNaN;
            v = v * 16 + d;
        }
        return v;
    }
    if (!isDecimalLiteral(s))
        return kNaN;
    bool ok = false;
    const double v = s.toDouble(&ok);
    // The literal is well formed, so a refusal can only be an overflow (an infinity)
    // or an underflow (zero); both are the number's nearest value.
    if (ok || std::isinf(v) || v == 0)
        return v;
    return kNaN;
}

QString JsonRules::numberToText(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (number == 0)
        return QStringLiteral("0");
    if (number < 0)
        return QLatin1Char('-') + numberToText(-number);

    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(res.ptr - buf)); // d[.ddd]e[+-]xx
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.')
            digits.push_back(c);
    }
    int exponent = 0;
    {
        std::string_view e = sci.substr(ePos + 1);
        if (!e.empty() && e.front() == '+')
            e.remove_prefix(1);
        std::from_chars(e.data(), e.data() + e.size(), exponent);
    }
    const int k = int(digits.size());
    const int n = exponent + 1;
    std::string out;
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, std::size_t(n)) + '.' + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        const int e = n - 1;
        out = digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += e < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(e));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QDateTime JsonRules::dateFromMs(double ms)
{
    if (!std::isfinite(ms) || std::abs(ms) > kMaxDateMs)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::trunc(ms)), QTimeZone::utc());
}

double JsonRules::dateToMs(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return kNaN;
    return double(date->toMSecsSinceEpoch());
}

QJsonArray JsonRules::indexedList(const QJsonValue &value)
{
    if (value.isArray())
        return value.toArray();
    if (!value.isObject())
        return QJsonArray();
    const QJsonObject object = value.toObject();
    std::vector<std::pair<QString, QJsonValue>> entries;
    entries.reserve(std::size_t(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (isIndexText(it.key()))
            entries.emplace_back(it.key(), it.value());
    }
    // Stable: two texts of one value ("1", "01") keep the object's key order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return indexLess(a.first, b.first); });
    QJsonArray list;
    for (const auto &entry : entries)
        list.append(entry.second);
    return list;
}

bool JsonRules::isWebAddress(QStringView address)
{
    // Compared letter by letter in ASCII: Unicode case folding would let look-alike
    // letters (such as the long s) pass for the scheme.
    auto hasPrefix = [address](std::string_view prefix) {
        if (address.size() < qsizetype(prefix.size()))
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char16_t c = address[qsizetype(i)].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c - u'A' + u'a');
            if (c != char16_t(prefix[i]))
                return false;
        }
        return true;
    };
    return hasPrefix("http://") || hasPrefix("https://");
}

QString JsonRules::webAddressOnly(const QString &address)
{
    return isWebAddress(address) ? address : QString();
}

} // namespace vz
