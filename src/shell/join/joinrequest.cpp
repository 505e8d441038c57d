#include "joinrequest.h"

namespace vz {

JoinRequest JoinRequest::byLink(const QString &link)
{
    JoinRequest request;
    request.m_kind = Kind::ByLink;
    request.m_link = link;
    return request;
}

JoinRequest JoinRequest::byEventId(const QString &eventId, const QString &participantCode)
{
    JoinRequest request;
    request.m_kind = Kind::ByEventId;
    request.m_eventId = eventId;
    request.m_participantCode = participantCode;
    return request;
}

QUrl JoinRequest::url(const QString &baseAddress) const
{
    if (m_kind == Kind::None)
        return QUrl();
    QUrl url(baseAddress, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();

    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QByteArray query;
    if (m_kind == Kind::ByLink) {
        path += QLatin1Char('/') + QLatin1String(METHOD_BY_LINK);
        query = "link=" + QUrl::toPercentEncoding(m_link);
    } else {
        path += QLatin1Char('/') + QLatin1String(METHOD_BY_EVENT_ID);
        query = "eventId=" + QUrl::toPercentEncoding(m_eventId) +
                "&participantCode=" + QUrl::toPercentEncoding(m_participantCode);
    }
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

} // namespace vz
