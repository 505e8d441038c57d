#include "rtmptreply.h"

namespace vz::rtmp {

std::optional<QString> RtmptReply::parseSessionId(QByteArrayView body, QString *error)
{
    qsizetype end = body.size();
    while (end > 0 && (body[end - 1] == '\n' || body[end - 1] == '\r' || body[end - 1] == ' ' ||
                       body[end - 1] == '\t'))
        --end;
    const QByteArrayView id = body.first(end);
    if (id.isEmpty() || id.size() > kMaxSessionIdLength) {
        if (error)
            *error = QStringLiteral("bad session id length %1").arg(id.size());
        return std::nullopt;
    }
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            if (error)
                *error = QStringLiteral("bad character in the session id");
            return std::nullopt;
        }
    }
    return QString::fromLatin1(id.data(), id.size());
}

std::optional<RtmptReply> RtmptReply::parse(QByteArrayView body, QString *error)
{
    if (body.isEmpty()) {
        if (error)
            *error = QStringLiteral("reply without a poll interval byte");
        return std::nullopt;
    }
    RtmptReply d;
    d.pollInterval = quint8(body[0]);
    d.bytes = body.sliced(1).toByteArray();
    return d;
}

} // namespace vz::rtmp
