#pragma once

#include <QByteArray>

#include <optional>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace vz::media {

class GrowingBuffer;

// Reads a downloading media file (FLV, MP4, MP3) with libavformat through an AVIOContext over a
// GrowingBuffer, and turns its packets into FLV tag bodies for the live-media decoders. Reading
// blocks while the bytes asked for have not arrived, so it runs on a thread of its own; closing
// the buffer ends a waiting read. Video: Sorenson H.263, screen video and H.264; sound: MP3 and
// AAC. Streams of other codecs are left out; a file with neither is not opened.
class ProgressiveDemuxer {
public:
    struct Tag {
        bool video = false;
        quint32 timestampMs = 0;
        QByteArray body;
    };

    explicit ProgressiveDemuxer(GrowingBuffer &buffer);
    ~ProgressiveDemuxer();
    ProgressiveDemuxer(const ProgressiveDemuxer &) = delete;
    ProgressiveDemuxer &operator=(const ProgressiveDemuxer &) = delete;

    // False when libavformat cannot open the file or it holds no stream that can be played.
    bool open();
    // Seconds; 0 when the file does not tell.
    double duration() const { return m_duration; }
    bool hasVideo() const { return m_video >= 0; }
    bool hasAudio() const { return m_audio >= 0; }

    // The next tag body; the codecs' sequence headers come first after open() and seek().
    // Nothing at the end of the data (or on an error, or once the buffer is closed).
    std::optional<Tag> next();
    // To the key frame at or before `seconds`.
    bool seek(double seconds);

private:
    static int readPacket(void *opaque, unsigned char *buf, int size);
    static int64_t seekStream(void *opaque, int64_t offset, int whence);
    void queueHeaders();
    std::optional<Tag> videoTag(const AVPacket &packet, quint32 ms) const;
    std::optional<Tag> audioTag(const AVPacket &packet, quint32 ms) const;

    GrowingBuffer &m_buffer;
    AVFormatContext *m_format = nullptr;
    AVIOContext *m_io = nullptr;
    qint64 m_position = 0;
    int m_video = -1;
    int m_audio = -1;
    int m_videoCodec = 0;
    int m_audioCodec = 0;
    unsigned char m_audioFlags = 0;
    double m_duration = 0;
    QByteArray m_pendingVideoHeader;
    QByteArray m_pendingAudioHeader;
    quint32 m_headerMs = 0;
};

} // namespace vz::media
