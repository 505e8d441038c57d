#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vz::rtmp {

// The plain handshake of protocol version 3, for either side.
//
// Client: start() gives C0+C1; on S0+S1 it answers C2 (the echo of S1); S2 is
// read and its content tolerated. Server: on C0+C1 it answers S0+S1+S2 (S2 the
// echo of C1) and then reads C2, content tolerated. A version byte other than 3
// fails the handshake.
class RtmpHandshake {
public:
    enum class Role { Client, Server };
    enum class State { InProgress, Done, Failed };
    static constexpr int kVersion = 3;
    static constexpr int kSignatureSize = 1536;

    // `epochMs` goes into the time field of C1/S1.
    explicit RtmpHandshake(Role role, quint32 epochMs = 0);

    // Bytes to send first (C0+C1 for a client, nothing for a server).
    QByteArray start();
    // Reads handshake bytes from the front of `in`, appends replies to `out` and
    // returns how many bytes of `in` belong to the handshake. Bytes after the
    // handshake's end are left for the chunk stream.
    qsizetype feed(QByteArrayView in, QByteArray &out);

    State state() const { return m_state; }
    bool isDone() const { return m_state == State::Done; }
    const QString &errorText() const { return m_error; }

private:
    QByteArray makeOwnSignature() const;
    QByteArray echo(QByteArrayView peerSignature) const;

    Role m_role;
    quint32 m_epoch;
    State m_state = State::InProgress;
    int m_stage = 0; // bytes expected next: 0 = version + signature, 1 = echo
    QByteArray m_pending;
    QString m_error;
};

} // namespace vz::rtmp
