#include "rtmphandshake.h"

#include <QRandomGenerator>

#include <algorithm>

namespace vz::rtmp {

RtmpHandshake::RtmpHandshake(Role role, quint32 epochMs) : m_role(role), m_epoch(epochMs) {}

QByteArray RtmpHandshake::makeOwnSignature() const
{
    QByteArray sig(kSignatureSize, '\0');
    auto *p = reinterpret_cast<uchar *>(sig.data());
    p[0] = uchar(m_epoch >> 24);
    p[1] = uchar(m_epoch >> 16);
    p[2] = uchar(m_epoch >> 8);
    p[3] = uchar(m_epoch);
    // Bytes 4..7 stay zero: the plain handshake, no digest.
    auto *words = reinterpret_cast<quint32 *>(p + 8);
    QRandomGenerator::global()->fillRange(words, (kSignatureSize - 8) / 4);
    return sig;
}

QByteArray RtmpHandshake::echo(QByteArrayView peerSignature) const
{
    QByteArray sig(peerSignature.data(), kSignatureSize);
    auto *p = reinterpret_cast<uchar *>(sig.data());
    p[4] = uchar(m_epoch >> 24);
    p[5] = uchar(m_epoch >> 16);
    p[6] = uchar(m_epoch >> 8);
    p[7] = uchar(m_epoch);
    return sig;
}

QByteArray RtmpHandshake::start()
{
    if (m_role == Role::Server)
        return {};
    QByteArray out;
    out.append(char(kVersion));
    out.append(makeOwnSignature());
    return out;
}

qsizetype RtmpHandshake::feed(QByteArrayView in, QByteArray &out)
{
    qsizetype used = 0;
    while (m_state == State::InProgress) {
        const qsizetype want = (m_stage == 0 ? 1 + kSignatureSize : kSignatureSize);
        const qsizetype take = std::min<qsizetype>(want - m_pending.size(), in.size() - used);
        m_pending.append(in.data() + used, take);
        used += take;
        if (m_pending.size() < want)
            break;
        if (m_stage == 0) {
            const int version = uchar(m_pending.at(0));
            if (version != kVersion) {
                m_state = State::Failed;
                m_error = QStringLiteral("peer speaks protocol version %1").arg(version);
                break;
            }
            const QByteArrayView peerSig = QByteArrayView(m_pending).sliced(1);
            if (m_role == Role::Client) {
                out.append(echo(peerSig));
            } else {
                out.append(char(kVersion));
                out.append(makeOwnSignature());
                out.append(echo(peerSig));
            }
            m_stage = 1;
        } else {
            // The peer's echo of our signature; its content is not checked.
            m_state = State::Done;
        }
        m_pending.clear();
    }
    return used;
}

} // namespace vz::rtmp
