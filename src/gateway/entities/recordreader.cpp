#include "recordreader.h"

#include "gateway/entities/jsonrules.h"

#include <QLatin1String>

namespace vz {

RecordReader::RecordReader(const QJsonValue &source, ReadingRule rule)
    : m_object(source.toObject()), m_rule(rule),
      m_hasSource(!source.isNull() && !source.isUndefined())
{}

QJsonValue RecordReader::value(const char *key) const
{
    return m_object.value(QLatin1String(key));
}

QString RecordReader::text(const char *key) const
{
    const QJsonValue v = value(key);
    return m_rule == ReadingRule::Converting ? JsonRules::toText(v) : JsonRules::strictText(v);
}

bool RecordReader::boolean(const char *key) const
{
    const QJsonValue v = value(key);
    return m_rule == ReadingRule::Converting ? JsonRules::toBoolean(v)
                                             : JsonRules::strictBoolean(v);
}

int RecordReader::integer(const char *key) const
{
    const QJsonValue v = value(key);
    return m_rule == ReadingRule::Converting ? JsonRules::toInt(v) : JsonRules::strictInt(v);
}

double RecordReader::number(const char *key) const
{
    const QJsonValue v = value(key);
    return m_rule == ReadingRule::Converting ? JsonRules::toNumber(v) : JsonRules::strictNumber(v);
}

QDateTime RecordReader::date(const char *key) const
{
    return JsonRules::toDate(value(key));
}

std::optional<QJsonArray> RecordReader::list(const char *key) const
{
    return JsonRules::strictList(value(key));
}

QString RecordReader::webAddress(const char *key) const
{
    return JsonRules::webAddressOnly(text(key));
}

} // namespace vz
