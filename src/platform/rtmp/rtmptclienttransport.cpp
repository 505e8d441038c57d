#include "rtmptclienttransport.h"

#include "platform/rtmp/rtmptreply.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

namespace vz::rtmp {

namespace {
constexpr qint64 kCloseGraceMs = 3000;
const QByteArray kContentType = QByteArrayLiteral("application/x-fcs");
} // namespace

RtmptClientTransport::RtmptClientTransport(const QString &host, quint16 port, QObject *parent)
    : ByteTransport(parent), m_host(host), m_port(port), m_nam(new QNetworkAccessManager(this))
{
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QHostAddress address(host);
    if (address.isLoopback() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        m_nam->setProxy(QNetworkProxy::NoProxy);
    m_pollTimer.setRepeating(false);
    connect(&m_pollTimer, &Timer::timeout, this, [this]() {
        if (!m_done && m_open && !m_reply) {
            if (!m_out.isEmpty())
                pump();
            else
                post(Kind::Idle, QStringLiteral("/idle/%1/%2").arg(m_session).arg(m_seq++),
                     QByteArray(1, '\0'));
        }
    });
    connect(&m_requestTimer, &Timer::timeout, this,
            [this]() { fail(QStringLiteral("HTTP request timed out")); });
}

RtmptClientTransport::~RtmptClientTransport()
{
    release(false);
}

QString RtmptClientTransport::peerName() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

void RtmptClientTransport::open()
{
    if (m_done || m_open || m_reply)
        return;
    post(Kind::Open, QStringLiteral("/open/1"), QByteArray(1, '\0'));
}

void RtmptClientTransport::write(const QByteArray &bytes)
{
    if (m_done || bytes.isEmpty())
        return;
    m_out.append(bytes);
    pump();
}

void RtmptClientTransport::pump()
{
    if (m_done || !m_open || m_reply)
        return;
    if (!m_out.isEmpty()) {
        m_pollTimer.stop();
        const QByteArray body = std::exchange(m_out, QByteArray());
        post(Kind::Send, QStringLiteral("/send/%1/%2").arg(m_session).arg(m_seq++), body);
        return;
    }
    if (!m_pollTimer.isActive())
        m_pollTimer.start(std::max<qint64>(1, m_poll) * kPollUnitMs);
}

void RtmptClientTransport::post(Kind kind, const QString &path, const QByteArray &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_port);
    url.setPath(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, kContentType);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    m_kind = kind;
    m_inFlight = kind == Kind::Send ? body.size() : 0;
    m_tooLarge = false;
    ++m_requests;
    QNetworkReply *reply = m_nam->post(request, body);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, &RtmptClientTransport::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 got, qint64 total) {
        if (got > kMaxReplyBytes || total > kMaxReplyBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    m_requestTimer.start(kRequestTimeoutMs);
}

void RtmptClientTransport::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || reply != sender())
        return;
    m_reply = nullptr;
    m_inFlight = 0;
    m_requestTimer.stop();
    reply->deleteLater();
    if (m_done)
        return;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_tooLarge) {
        fail(QStringLiteral("HTTP reply too large"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        fail(QStringLiteral("HTTP request failed: ") + reply->errorString());
        return;
    }
    if (status != 200) {
        fail(QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    const QByteArray body = reply->readAll();
    QString error;
    if (m_kind == Kind::Open) {
        const std::optional<QString> id = RtmptReply::parseSessionId(body, &error);
        if (!id) {
            fail(QStringLiteral("bad open reply: ") + error);
            return;
        }
        m_session = *id;
        m_open = true;
        QPointer<RtmptClientTransport> self(this);
        Q_EMIT opened();
        if (self)
            pump();
        return;
    }
    std::optional<RtmptReply> data = RtmptReply::parse(body, &error);
    if (!data) {
        fail(QStringLiteral("bad reply: ") + error);
        return;
    }
    m_poll = data->pollInterval;
    QPointer<RtmptClientTransport> self(this);
    if (!data->bytes.isEmpty())
        Q_EMIT received(data->bytes);
    if (self)
        pump();
}

void RtmptClientTransport::fail(const QString &reason)
{
    if (m_done)
        return;
    release(false);
    Q_EMIT failed(reason);
}

void RtmptClientTransport::close()
{
    release(true);
}

void RtmptClientTransport::release(bool sendClose)
{
    const bool wasOpen = m_open;
    m_done = true;
    m_open = false;
    m_pollTimer.stop();
    m_requestTimer.stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (!sendClose || !wasOpen || !m_nam)
        return;
    // Tell the server, without waiting: the manager lives on until the reply
    // (or a short grace period) ends.
    QNetworkAccessManager *nam = m_nam;
    m_nam = nullptr;
    nam->setParent(nullptr);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_port);
    url.setPath(QStringLiteral("/close/%1/%2").arg(m_session).arg(m_seq++));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, kContentType);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply *reply = nam->post(request, QByteArray(1, '\0'));
    connect(reply, &QNetworkReply::finished, nam, &QObject::deleteLater);
    Timer::callLater(kCloseGraceMs, nam, [nam]() { nam->deleteLater(); });
}

} // namespace vz::rtmp
