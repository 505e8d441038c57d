#include "callanswer.h"

namespace vz {

CallAnswer CallAnswer::result(amf::Value value)
{
    return CallAnswer(Kind::Result, std::move(value));
}

CallAnswer CallAnswer::error(amf::Value info)
{
    return CallAnswer(Kind::Error, std::move(info));
}

CallAnswer CallAnswer::none()
{
    return CallAnswer(Kind::None, amf::Value());
}

amf::Value CallAnswer::errorInfo(const QString &description, const QString &application,
                                 const QString &parameters, const QString &message)
{
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), QStringLiteral("error"));
    info.set(QStringLiteral("code"), QStringLiteral("NetConnection.Call.Failed"));
    info.set(QStringLiteral("description"), description);
    if (!application.isNull())
        info.set(QStringLiteral("application"), application);
    if (!parameters.isNull())
        info.set(QStringLiteral("parameters"), parameters);
    if (!message.isNull())
        info.set(QStringLiteral("message"), message);
    return info;
}

} // namespace vz
