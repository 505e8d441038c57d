#include "rtmptservertransport.h"

namespace vz::rtmp {

RtmptServerTransport::RtmptServerTransport(const QString &sessionId, const QString &peer,
                                           QObject *parent)
    : ByteTransport(parent), m_id(sessionId), m_peer(peer)
{}

void RtmptServerTransport::write(const QByteArray &bytes)
{
    if (m_ended)
        return;
    m_out.append(bytes);
    if (m_out.size() > kMaxPendingOutput) {
        m_out.clear();
        // Reported from the event loop, as the interface promises.
        QMetaObject::invokeMethod(
            this, [this]() { end(QStringLiteral("client does not collect its data")); },
            Qt::QueuedConnection);
    }
}

void RtmptServerTransport::close()
{
    m_closing = true;
}

void RtmptServerTransport::deliver(const QByteArray &bytes)
{
    if (m_ended || m_closing || bytes.isEmpty())
        return;
    Q_EMIT received(bytes);
}

QByteArray RtmptServerTransport::takeOutput()
{
    return std::exchange(m_out, QByteArray());
}

void RtmptServerTransport::dispose()
{
    m_released = true;
    if (m_ended || !m_keeper || m_out.isEmpty()) {
        deleteLater();
        return;
    }
    setParent(m_keeper);
}

void RtmptServerTransport::end(const QString &reason)
{
    if (m_ended)
        return;
    m_ended = true;
    m_out.clear();
    if (!m_closing)
        Q_EMIT failed(reason);
}

} // namespace vz::rtmp
