#include "jsontext.h"

#include "gateway/entities/jsonrules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace vz {

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<QJsonValue> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<QJsonValue> JsonText::parse(const QByteArray &utf8, QString *error)
{
    if (utf8.size() > kMaxTextBytes)
        return fail(error, QStringLiteral("text too long"));
    qsizetype first = 0;
    while (first < utf8.size() && isJsonSpace(utf8[first]))
        ++first;
    if (first == utf8.size())
        return fail(error, QStringLiteral("empty text"));

    QJsonParseError parseError;
    const char head = utf8[first];
    if (head == '{' || head == '[') {
        const QJsonDocument doc = QJsonDocument::fromJson(utf8, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(error, parseError.errorString());
        if (doc.isObject())
            return QJsonValue(doc.object());
        return QJsonValue(doc.array());
    }

    // QJsonDocument takes only an object or an array at the top, so a bare value is
    // parsed as the single element of a list made around it. A text that closes the
    // list early ("1],[2") leaves garbage behind and fails; one that adds elements
    // ("1,2") is refused by the element count.
    QByteArray wrapped;
    wrapped.reserve(utf8.size() + 2);
    wrapped.append('[').append(utf8).append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, parseError.errorString());
    const QJsonArray array = doc.array();
    if (!doc.isArray() || array.size() != 1)
        return fail(error, QStringLiteral("not one value"));
    return array.at(0);
}

std::optional<QJsonValue> JsonText::parse(const QString &text, QString *error)
{
    // A UTF-16 text never takes more than three UTF-8 bytes a code unit.
    if (text.size() > kMaxTextBytes)
        return fail(error, QStringLiteral("text too long"));
    return parse(text.toUtf8(), error);
}

double JsonText::number(const QString &text)
{
    return JsonRules::strictNumber(parse(text).value_or(QJsonValue()));
}

QString JsonText::text(const QString &text)
{
    return JsonRules::strictText(parse(text).value_or(QJsonValue()));
}

bool JsonText::flag(const QString &text)
{
    return JsonRules::strictBoolean(parse(text).value_or(QJsonValue()));
}

int JsonText::integer(const QString &text)
{
    return JsonRules::strictInt(parse(text).value_or(QJsonValue()));
}

} // namespace vz
