#include "amfjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vz {

namespace {

QJsonValue number(double d)
{
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
}

// Members as a JSON object; QJsonObject sorts its keys, so the journal shows
// them sorted, which is all a reader of the journal needs.
QJsonObject keyed(const amf::Value &value)
{
    QJsonObject out;
    for (const auto &[key, member] : value.members())
        out.insert(key, AmfJson::toJson(member));
    qsizetype index = 0;
    for (const amf::Value &item : value.list())
        out.insert(QString::number(index++), AmfJson::toJson(item));
    return out;
}

} // namespace

QJsonValue AmfJson::toJson(const amf::Value &value)
{
    using T = amf::Value::Type;
    switch (value.type()) {
    case T::Undefined:
    case T::Null:
        return QJsonValue::Null;
    case T::Boolean:
        return value.toBool();
    case T::Integer:
        return value.toInt();
    case T::Number:
        return number(value.toNumber());
    case T::String:
        return value.toString();
    case T::Date:
        return QJsonObject{{QStringLiteral("$date"), number(value.dateMs())}};
    case T::Object:
    case T::EcmaArray:
        return keyed(value);
    case T::StrictArray: {
        QJsonArray out;
        for (const amf::Value &item : value.list())
            out.append(toJson(item));
        return out;
    }
    case T::ByteArray:
        return QJsonObject{
            {QStringLiteral("$bytes"), QString::fromLatin1(value.toByteArray().toBase64())}};
    }
    return QJsonValue::Null;
}

QString AmfJson::text(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A bare value: written as the only element of an array, brackets cut off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace vz
