#pragma once

#include "platform/media/progressivestream.h"

#include <QPointer>
#include <QStringList>
#include <QVideoSink>

#include <memory>

namespace vz::test {

// A progressive stream whose download, metadata, clock and reports the test sets by hand. It
// writes every call it gets into a shared log ("play <url>", "pause", "resume", "seek 30",
// "close", "volume 0.5").
class ScriptedStream : public media::ProgressiveStream {
    Q_OBJECT
public:
    explicit ScriptedStream(std::shared_ptr<QStringList> log) : m_log(std::move(log)) {}
    ~ScriptedStream() override;

    void play(const QUrl &url) override { note(QStringLiteral("play ") + url.toString()); }
    void pause() override { note(QStringLiteral("pause")); }
    void resume() override { note(QStringLiteral("resume")); }
    void seek(double seconds) override
    {
        m_time = seconds;
        note(QStringLiteral("seek %1").arg(seconds));
    }
    void close() override { note(QStringLiteral("close")); }
    double time() const override { return m_time; }
    qint64 bytesLoaded() const override { return m_loaded; }
    qint64 bytesTotal() const override { return m_total; }
    void setVolume(double volume) override
    {
        m_volume = volume;
        note(QStringLiteral("volume %1").arg(volume));
    }
    void setVideoSink(QVideoSink *sink) override { m_sink = sink; }
    QSize pictureSize() const override { return m_picture; }

    // The script.
    void download(qint64 loaded, qint64 total)
    {
        m_loaded = loaded;
        m_total = total;
    }
    void metaData(double duration) { Q_EMIT metaDataReceived(duration); }
    void report(Status status) { Q_EMIT statusReported(status); }
    void clock(double seconds) { m_time = seconds; }
    void picture(QSize size)
    {
        m_picture = size;
        Q_EMIT pictureSizeChanged();
    }
    double volume() const { return m_volume; }
    // A test picture of `size` (colour bars) to the sink, as a decoded frame would go.
    void showFrame(QSize size);
    QVideoSink *sink() const { return m_sink; }

private:
    void note(const QString &line) { m_log->append(line); }

    std::shared_ptr<QStringList> m_log;
    double m_time = 0;
    qint64 m_loaded = 0;
    qint64 m_total = 0;
    double m_volume = -1;
    QSize m_picture;
    QPointer<QVideoSink> m_sink;
};

} // namespace vz::test
