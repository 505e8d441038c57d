#include "callbackarguments.h"

#include "gateway/entities/jsontext.h"

#include <QJsonArray>

namespace vz {

namespace {
QJsonValue parsed(const QString &text)
{
    return JsonText::parse(text).value_or(QJsonValue(QJsonValue::Undefined));
}
} // namespace

bool CallbackArguments::has(qsizetype i) const
{
    if (i < 0 || i >= count())
        return false;
    const amf::Value &v = m_args[size_t(i)];
    return !v.isUndefined() && !v.isNull();
}

amf::Value CallbackArguments::plain(qsizetype i) const
{
    if (i < 0 || i >= count())
        return amf::Value();
    return m_args[size_t(i)];
}

QJsonValue CallbackArguments::json(qsizetype i) const
{
    if (!has(i) || !m_args[size_t(i)].isString())
        return QJsonValue(QJsonValue::Undefined);
    return parsed(m_args[size_t(i)].toString());
}

QJsonValue CallbackArguments::json(qsizetype i, QStringView defaultText) const
{
    if (!has(i))
        return parsed(defaultText.toString());
    return json(i);
}

QJsonValue CallbackArguments::element(qsizetype i, qsizetype index) const
{
    const QJsonValue value = json(i);
    if (!value.isArray())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray array = value.toArray();
    if (index < 0 || index >= array.size())
        return QJsonValue(QJsonValue::Undefined);
    return array.at(index);
}

} // namespace vz
