#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <cstring>

namespace vz::amf {

// Bounds-checked big-endian reads over a buffer it does not own. Every read
// either succeeds completely or consumes nothing and returns false.
class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView data) : m_data(data) {}

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    bool u8(quint8 &out)
    {
        if (remaining() < 1)
            return false;
        out = quint8(m_data[m_pos++]);
        return true;
    }
    bool peek(quint8 &out) const
    {
        if (remaining() < 1)
            return false;
        out = quint8(m_data[m_pos]);
        return true;
    }
    bool u16(quint16 &out)
    {
        if (remaining() < 2)
            return false;
        out = qFromBigEndian<quint16>(m_data.data() + m_pos);
        m_pos += 2;
        return true;
    }
    bool u32(quint32 &out)
    {
        if (remaining() < 4)
            return false;
        out = qFromBigEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return true;
    }
    bool f64(double &out)
    {
        if (remaining() < 8)
            return false;
        const quint64 bits = qFromBigEndian<quint64>(m_data.data() + m_pos);
        std::memcpy(&out, &bits, sizeof out);
        m_pos += 8;
        return true;
    }
    // A view of the next n bytes; n must be checked against remaining() first.
    bool bytes(qsizetype n, QByteArrayView &out)
    {
        if (n < 0 || n > remaining())
            return false;
        out = m_data.sliced(m_pos, n);
        m_pos += n;
        return true;
    }
    void skip(qsizetype n) { m_pos += n; }
    QByteArrayView rest() const { return m_data.sliced(m_pos); }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace vz::amf
