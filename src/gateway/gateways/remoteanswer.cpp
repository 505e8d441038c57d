#include "remoteanswer.h"

#include "gateway/entities/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace vz {

namespace {

QJsonValue convert(const amf::Value &value, int depth)
{
    using T = amf::Value::Type;
    switch (value.type()) {
    case T::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case T::Null:
    case T::ByteArray:
        return QJsonValue(QJsonValue::Null);
    case T::Boolean:
        return value.toBool();
    case T::Integer:
    case T::Number:
    case T::Date:
        return value.toNumber();
    case T::String:
        return value.toString();
    case T::Object:
    case T::EcmaArray:
    case T::StrictArray:
        break;
    }
    if (depth >= RemoteAnswer::kMaxDepth)
        return QJsonValue(QJsonValue::Null);
    if (value.isStrictArray() || (value.isEcmaArray() && value.members().empty())) {
        QJsonArray array;
        for (const amf::Value &item : value.list())
            array.append(convert(item, depth + 1));
        return array;
    }
    QJsonObject object;
    if (value.isEcmaArray()) {
        const amf::List &dense = value.list();
        for (std::size_t i = 0; i < dense.size(); ++i)
            object.insert(QString::number(i), convert(dense[i], depth + 1));
    }
    for (const auto &[key, member] : value.members())
        object.insert(key, convert(member, depth + 1));
    return object;
}

} // namespace

QJsonValue RemoteAnswer::toJson(const amf::Value &value)
{
    return convert(value, 0);
}

QJsonValue RemoteAnswer::recordSource(const amf::Value &value)
{
    if (value.isString())
        return JsonText::parse(value.toString()).value_or(QJsonValue(QJsonValue::Undefined));
    return toJson(value);
}

bool RemoteAnswer::truth(const amf::Value &value)
{
    using T = amf::Value::Type;
    switch (value.type()) {
    case T::Undefined:
    case T::Null:
        return false;
    case T::Boolean:
        return value.toBool();
    case T::Integer:
    case T::Number: {
        const double n = value.toNumber();
        return n != 0 && !std::isnan(n);
    }
    case T::String:
        return !value.toString().isEmpty();
    default:
        return true;
    }
}

} // namespace vz
