#pragma once

#include "platform/rtmp/bytetransport.h"

#include <QPointer>

namespace vz::rtmp {

// The server end of one RTMPT tunnel, fed by RtmptServer: the bodies of the
// client's /send requests come in through deliver(); what the session writes
// waits in a buffer until the client's next request takes it.
class RtmptServerTransport final : public ByteTransport {
    Q_OBJECT
public:
    // Output the client has not collected beyond this ends the tunnel.
    static constexpr qsizetype kMaxPendingOutput = 16 << 20;

    explicit RtmptServerTransport(const QString &sessionId, const QString &peer,
                                  QObject *parent = nullptr);

    void open() override {}
    void write(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return !m_closing && !m_ended; }
    QString peerName() const override { return m_peer; }
    qint64 pendingBytes() const override { return m_out.size(); }

    const QString &sessionId() const { return m_id; }
    // Used by the HTTP front.
    void deliver(const QByteArray &bytes);
    QByteArray takeOutput();
    bool hasOutput() const { return !m_out.isEmpty(); }
    // The session closed its end; the front hands out the rest and then forgets it.
    bool isClosing() const { return m_closing; }
    // The client went away (/close, timeout, overflow).
    void end(const QString &reason);
    // Given up by its session: the front keeps it until the client has
    // collected the rest (or went away), then deletes it.
    void dispose() override;
    bool isReleased() const { return m_released; }
    // The front that serves the tunnel and keeps a released transport.
    void setKeeper(QObject *keeper) { m_keeper = keeper; }

private:
    QString m_id;
    QString m_peer;
    QByteArray m_out;
    bool m_closing = false;
    bool m_ended = false;
    bool m_released = false;
    QPointer<QObject> m_keeper;
};

} // namespace vz::rtmp
