#include "servererrordto.h"

#include "gateway/entities/jsonrules.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vz {

namespace {

QVariant amfScalar(const amf::Value &value)
{
    if (value.isString())
        return value.toString();
    if (value.isNumeric())
        return value.toNumber();
    if (value.isBool())
        return value.toBool();
    return QVariant();
}

} // namespace

QString ServerErrorDTO::amfText(const amf::Value &value)
{
    if (value.isString())
        return value.toString();
    if (value.isNumeric())
        return JsonRules::numberToText(value.toNumber());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

ServerErrorDTO::ServerErrorDTO(const amf::Value &source)
{
    if (!source.isKeyed())
        return;
    m_message = amfText(source.get(QStringLiteral("message")));
    m_parameters = amfText(source.get(QStringLiteral("parameters")));
    m_application = amfText(source.get(QStringLiteral("application")));
    const amf::Value trace = source.get(QStringLiteral("stackTrace"));
    if (trace.isStrictArray() || trace.isEcmaArray()) {
        for (const amf::Value &entry : trace.list())
            m_stackTrace.append(amfScalar(entry));
    }
}

ServerErrorDTO::ServerErrorDTO(const QJsonValue &source)
{
    if (!source.isObject())
        return;
    const QJsonObject object = source.toObject();
    m_message = JsonRules::toText(object.value(QLatin1String("message")));
    m_parameters = JsonRules::toText(object.value(QLatin1String("parameters")));
    m_application = JsonRules::toText(object.value(QLatin1String("application")));
    const QJsonValue trace = object.value(QLatin1String("stackTrace"));
    if (trace.isArray())
        m_stackTrace = trace.toArray().toVariantList();
}

} // namespace vz
