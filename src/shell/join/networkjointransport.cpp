#include "networkjointransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace vz {

NetworkJoinTransport::NetworkJoinTransport(QObject *parent) : QObject(parent) {}

NetworkJoinTransport::~NetworkJoinTransport()
{
    const auto ids = m_pending.keys();
    for (RequestId id : ids)
        abort(id);
}

JoinTransport::RequestId NetworkJoinTransport::get(const QUrl &url, Handler onDone)
{
    const RequestId id = m_nextId++;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/xml, application/xml");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_manager.get(request);
    m_pending.insert(id, Pending{reply, std::move(onDone)});

    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, id](qint64 received, qint64 total) {
                auto it = m_pending.find(id);
                if (it == m_pending.end() || !it->reply)
                    return;
                if (received > MAX_BODY_BYTES || total > MAX_BODY_BYTES) {
                    it->tooLarge = true;
                    it->reply->abort();
                }
            });
    connect(reply, &QNetworkReply::finished, this, [this, id] { finish(id); });
    return id;
}

void NetworkJoinTransport::abort(RequestId id)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    QPointer<QNetworkReply> reply = it->reply;
    m_pending.erase(it);
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NetworkJoinTransport::finish(RequestId id)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending pending = std::move(*it);
    m_pending.erase(it);
    QNetworkReply *reply = pending.reply;
    if (!reply)
        return;
    reply->deleteLater();

    Reply result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (pending.tooLarge) {
        result.error = QStringLiteral("answer larger than %1 bytes").arg(MAX_BODY_BYTES);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = QStringLiteral("network error %1 (HTTP status %2)")
                           .arg(int(reply->error()))
                           .arg(status);
    } else if (status < 200 || status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
    } else {
        result.body = reply->read(MAX_BODY_BYTES + 1);
        if (result.body.size() > MAX_BODY_BYTES) {
            result.body.clear();
            result.error = QStringLiteral("answer larger than %1 bytes").arg(MAX_BODY_BYTES);
        } else {
            result.ok = true;
        }
    }
    if (pending.onDone)
        pending.onDone(result);
}

} // namespace vz
