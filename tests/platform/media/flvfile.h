#pragma once

#include <QByteArray>
#include <QtEndian>

#include <vector>

namespace vz::test {

// One tag of an FLV file: its kind (8 audio, 9 video, 18 script data), timestamp and body.
struct FlvFileTag {
    int type = 0;
    quint32 timestamp = 0;
    QByteArray body;
};

// The tags of an FLV file (the container the tests' ffmpeg writes); stops at the first tag
// that does not fit.
inline std::vector<FlvFileTag> readFlvFile(const QByteArray &file)
{
    std::vector<FlvFileTag> tags;
    if (file.size() < 13 || !file.startsWith("FLV"))
        return tags;
    const auto *b = reinterpret_cast<const uchar *>(file.constData());
    qsizetype at = qFromBigEndian<quint32>(b + 5) + 4; // header, then the first previous-size
    while (at + 11 <= file.size()) {
        FlvFileTag tag;
        tag.type = b[at] & 0x1f;
        const quint32 size = (quint32(b[at + 1]) << 16) | (quint32(b[at + 2]) << 8) | b[at + 3];
        tag.timestamp = (quint32(b[at + 7]) << 24) | (quint32(b[at + 4]) << 16) |
                        (quint32(b[at + 5]) << 8) | b[at + 6];
        if (at + 11 + qsizetype(size) + 4 > file.size())
            break;
        tag.body = file.mid(at + 11, size);
        tags.push_back(std::move(tag));
        at += 11 + size + 4;
    }
    return tags;
}

} // namespace vz::test
