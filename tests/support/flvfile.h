#pragma once

// FLV files for the stream tests: one made by ffmpeg (a test picture of
// 192 x 144 in FLV1 and a 440 Hz sine in Nellymoser at 11025 Hz mono), read
// back as its tags.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace vz::test {

struct FlvTag {
    quint8 type = 0; // 8 audio, 9 video, 18 script data
    quint32 timestamp = 0;
    QByteArray body;
};

// ffmpeg's arguments for `seconds` of the test stream as FLV, before the output.
inline QStringList testStreamArgs(int seconds)
{
    return {"-f",   "lavfi",
            "-i",   "testsrc=size=192x144:rate=25",
            "-f",   "lavfi",
            "-i",   "sine=frequency=440:sample_rate=11025",
            "-t",   QString::number(seconds),
            "-c:v", "flv",
            "-g",   "25",
            "-c:a", "nellymoser",
            "-ar",  "11025",
            "-ac",  "1",
            "-f",   "flv"};
}

// Makes `seconds` of the test stream at `path` with ffmpeg; empty on success,
// else why not.
inline QString makeTestFlv(const QString &path, int seconds = 3)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return QStringLiteral("ffmpeg is not installed (scripts/setup installs it)");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, QStringList{"-v", "error", "-y"} + testStreamArgs(seconds) + QStringList{path});
    if (!p.waitForStarted(5000))
        return QStringLiteral("ffmpeg did not start");
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(2000);
        return QStringLiteral("ffmpeg did not finish");
    }
    if (p.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(p.readAll());
    return QString();
}

// The tags of an FLV file's content, in file order; empty when it is no FLV file, and
// stopping at the first tag that does not fit.
inline std::vector<FlvTag> readFlvFile(const QByteArray &d)
{
    const auto *p = reinterpret_cast<const uchar *>(d.constData());
    if (d.size() < 13 || !d.startsWith("FLV"))
        return {};
    const qsizetype headerSize =
        (qsizetype(p[5]) << 24) | (qsizetype(p[6]) << 16) | (qsizetype(p[7]) << 8) | p[8];
    std::vector<FlvTag> tags;
    qsizetype at = headerSize + 4; // the first previous-tag size
    while (at + 11 <= d.size()) {
        FlvTag t;
        t.type = p[at] & 0x1F;
        const qsizetype size =
            (qsizetype(p[at + 1]) << 16) | (qsizetype(p[at + 2]) << 8) | qsizetype(p[at + 3]);
        t.timestamp = (quint32(p[at + 7]) << 24) | (quint32(p[at + 4]) << 16) |
                      (quint32(p[at + 5]) << 8) | quint32(p[at + 6]);
        if (at + 11 + size > d.size())
            break;
        t.body = d.mid(at + 11, size);
        tags.push_back(t);
        at += 11 + size + 4;
    }
    return tags;
}

// The tags of the FLV file at `path`; empty when it cannot be read or is no FLV file.
inline std::vector<FlvTag> readFlvTags(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? readFlvFile(f.readAll()) : std::vector<FlvTag>{};
}

} // namespace vz::test
