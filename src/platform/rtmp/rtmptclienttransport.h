#pragma once

#include "platform/rtmp/bytetransport.h"
#include "platform/time/timer.h"

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace vz::rtmp {

// The client end of an RTMPT tunnel: RTMP bytes carried in HTTP POST requests
// (/open/1, /send/ID/SEQ, /idle/ID/SEQ, /close/ID/SEQ, "application/x-fcs").
//
// Exactly one request is in flight at a time. Bytes written while a request
// runs are sent with the next one; with nothing to send the tunnel polls with
// /idle after the delay the server's poll interval byte asks for. An HTTP
// error status, a network error, a malformed reply, an oversized reply or a
// request that takes longer than kRequestTimeoutMs ends the transport
// (failed()).
class RtmptClientTransport final : public ByteTransport {
    Q_OBJECT
public:
    // One unit of the server's poll interval byte (0x21 is about half a second).
    static constexpr qint64 kPollUnitMs = 16;
    static constexpr qint64 kRequestTimeoutMs = 30000;
    static constexpr qint64 kMaxReplyBytes = 16 << 20;

    RtmptClientTransport(const QString &host, quint16 port, QObject *parent = nullptr);
    ~RtmptClientTransport() override;

    void open() override;
    void write(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString peerName() const override;
    qint64 pendingBytes() const override { return m_out.size() + m_inFlight; }

    // Requests made so far (for tests: one in flight, polling honoured).
    int requestCount() const { return m_requests; }
    quint8 lastPollInterval() const { return m_poll; }

private:
    enum class Kind { Open, Send, Idle };

    void post(Kind kind, const QString &path, const QByteArray &body);
    void onFinished();
    void pump();
    void fail(const QString &reason);
    void release(bool sendClose);

    QString m_host;
    quint16 m_port;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    Kind m_kind = Kind::Open;
    QString m_session;
    quint64 m_seq = 1;
    QByteArray m_out;
    qint64 m_inFlight = 0; // body of the /send request in flight
    Timer m_pollTimer;
    Timer m_requestTimer;
    quint8 m_poll = 1;
    int m_requests = 0;
    bool m_open = false;
    bool m_done = false;
    bool m_tooLarge = false;
};

} // namespace vz::rtmp
