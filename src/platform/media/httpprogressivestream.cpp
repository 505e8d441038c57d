/*
 * Plays a video file while it downloads. Network replies are appended to a GrowingBuffer on the
 * stream's own thread, while a reader thread demuxes the same buffer and holds each tag until it
 * is nearly due. Tags, the opening and the end travel back as queued calls, so the stream's own
 * members need no lock; the two sides share only the buffer and the Reader's fields. A generation
 * number, raised by each seek, marks tags read for an older position so that they can be dropped.
 * Once m_done is set by a failure or by close, no status is reported.
 */
#include "httpprogressivestream.h"

#include "growingbuffer.h"
#include "mediaplayer.h"
#include "platform/time/timer.h"
#include "progressivedemuxer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vz::media {

using Clock = std::chrono::steady_clock;

// The reader thread's side: libavformat over the buffer, paced to the playing position.
struct HttpProgressiveStream::Reader {
    std::mutex mutex;
    std::condition_variable wake;
    // From here to paceStart the fields are guarded by mutex once the thread runs; whoever changes
    // them notifies wake afterwards.
    bool stop = false;
    bool playing = false;
    std::optional<double> seekTo;
    quint64 generation = 0;
    // Pacing: the tag of time `paceMs` is handed over at `paceStart` (less the lead).
    qint64 paceMs = 0;
    Clock::time_point paceStart = Clock::now();
    std::thread thread;

    void rebase(double seconds)
    {
        paceMs = qint64(seconds * 1000);
        paceStart = Clock::now();
    }

    void run(HttpProgressiveStream *owner, std::shared_ptr<GrowingBuffer> buffer)
    {
        ProgressiveDemuxer demuxer(*buffer);
        const bool opened = demuxer.open();
        {
            // Closing the buffer also makes open() fail, so stop is tested first: a stream being
            // closed must not report Failed.
            std::lock_guard lock(mutex);
            if (stop)
                return;
        }
        if (!opened) {
            QMetaObject::invokeMethod(
                owner, [owner] { owner->fail(Status::Failed); }, Qt::QueuedConnection);
            return;
        }
        const double duration = demuxer.duration();
        QMetaObject::invokeMethod(
            owner, [owner, duration] { owner->onOpened(duration); }, Qt::QueuedConnection);
        bool atEnd = false;
        for (;;) {
            quint64 gen = 0;
            {
                std::unique_lock lock(mutex);
                // After the last tag the thread sleeps here until a seek or the end, since
                // resuming alone does not clear atEnd. If several seeks arrive before it wakes,
                // only the newest target is left in seekTo.
                wake.wait(lock, [&] { return stop || seekTo || (playing && !atEnd); });
                if (stop)
                    return;
                if (seekTo) {
                    const double t = *seekTo;
                    seekTo.reset();
                    // The demuxer may block on bytes that have not arrived, so it works without
                    // the lock; otherwise pause, seek and close would hang on the mutex.
                    lock.unlock();
                    demuxer.seek(t);
                    atEnd = false;
                    continue;
                }
                // Taken while no seek is pending, so it names the position the demuxer now reads
                // from. seekTo and generation change together under the lock.
                gen = generation;
            }
            std::optional<ProgressiveDemuxer::Tag> tag = demuxer.next();
            if (!tag) {
                atEnd = true;
                QMetaObject::invokeMethod(
                    owner, [owner, gen] { owner->onEndOfData(gen); }, Qt::QueuedConnection);
                continue;
            }
            // Wait until the tag is due; a pause, a seek or the end interrupt the wait.
            {
                std::unique_lock lock(mutex);
                for (;;) {
                    if (stop)
                        return;
                    if (seekTo || generation != gen)
                        break;
                    // The tag in hand survives a pause. The loop tests every condition again after
                    // each wake, so a spurious one does no harm.
                    if (!playing) {
                        wake.wait(lock);
                        continue;
                    }
                    // Computed anew on each pass because resume and seek move the pacing base.
                    // After a seek to 10 s, a tag stamped 10500 is due 10500 - 10000 - 300 = 200
                    // ms after the rebase; a tag that is already late goes out at once.
                    const auto due = paceStart + std::chrono::milliseconds(
                                                     qint64(tag->timestampMs) - paceMs - kLeadMs);
                    if (Clock::now() >= due)
                        break;
                    wake.wait_until(lock, due);
                }
                if (seekTo || generation != gen)
                    continue; // dropped: it belongs to the time before the seek
            }
            QMetaObject::invokeMethod(
                owner,
                [owner, t = std::move(*tag), gen] {
                    owner->onTag(t.video, t.timestampMs, t.body, gen);
                },
                Qt::QueuedConnection);
        }
    }
};

HttpProgressiveStream::HttpProgressiveStream(QNetworkAccessManager *network, QObject *parent)
    : ProgressiveStream(parent), m_network(network), m_progress(new Timer(kProgressMs, true, this))
{
    if (!m_network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_network = m_ownNetwork.get();
    }
    connect(m_progress, &Timer::timeout, this, &HttpProgressiveStream::tick);
}

HttpProgressiveStream::~HttpProgressiveStream()
{
    close();
}

ProgressiveStream::Factory HttpProgressiveStream::factory()
{
    return [] { return std::make_unique<HttpProgressiveStream>(); };
}

void HttpProgressiveStream::play(const QUrl &url)
{
    // One stream plays one URL: a second call, or one after a failure or close, does nothing.
    if (m_reply || m_done)
        return;
    m_buffer = std::make_shared<GrowingBuffer>();
    if (!m_buffer->isOpen()) {
        // Queued, so the caller hears of the failure after play has returned and not from inside
        // it.
        QMetaObject::invokeMethod(
            this, [this] { fail(Status::Failed); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpProgressiveStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpProgressiveStream::onFinished);

    makePlayer();
    m_reader = std::make_shared<Reader>();
    // No lock is needed yet, as the thread starts on the next line.
    m_reader->playing = m_playing;
    m_reader->thread = std::thread(&Reader::run, m_reader.get(), this, m_buffer);
    if (m_playing)
        m_progress->start();
}

void HttpProgressiveStream::makePlayer()
{
    // The stream's address makes the name differ between streams that exist at the same time.
    m_player =
        std::make_unique<MediaPlayer>(QStringLiteral("shared-video-%1").arg(quintptr(this), 0, 16));
    m_player->setVolume(m_volume);
    m_player->setVideoSink(m_sink);
    connect(m_player.get(), &MediaPlayer::pictureSizeChanged, this,
            &HttpProgressiveStream::pictureSizeChanged);
}

void HttpProgressiveStream::onReadyRead()
{
    if (!m_reply || m_done)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        m_reply->readAll(); // an error page is not the file
        return;
    }
    // Only a 200 answer announces the length of the whole file. Setting it early lets waitForSize
    // return before the download ends.
    if (m_buffer->total() == 0 && status == 200) {
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0)
            m_buffer->setTotal(length);
    }
    if (!m_buffer->append(m_reply->readAll()))
        fail(Status::Failed);
}

void HttpProgressiveStream::onFinished()
{
    if (!m_reply || m_done)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::NoError && status >= 200 && status < 300) {
        // Takes in what is still unread; complete() must come after it, because it fixes the total
        // at the bytes appended so far.
        onReadyRead();
        m_buffer->complete();
        return;
    }
    fail(status == 404 || status == 410 ? Status::NotFound : Status::Failed);
}

void HttpProgressiveStream::fail(Status status)
{
    if (m_done)
        return;
    // Set before abort(), which emits finished and so enters onFinished again; the flag makes that
    // call return and keeps the report to one. The signal is emitted directly below because
    // report() is silent from now on.
    m_done = true;
    m_progress->stop();
    if (m_buffer)
        m_buffer->fail();
    if (m_reply)
        m_reply->abort();
    Q_EMIT statusReported(status);
}

void HttpProgressiveStream::report(Status status)
{
    if (!m_done)
        Q_EMIT statusReported(status);
}

void HttpProgressiveStream::onOpened(double duration)
{
    if (m_done)
        return;
    m_opened = true;
    m_duration = duration;
    Q_EMIT metaDataReceived(duration);
    report(Status::Started);
}

void HttpProgressiveStream::onTag(bool video, quint32 timestampMs, const QByteArray &body,
                                  quint64 generation)
{
    // A queued tag may arrive after a seek. One read under generation 0 is dropped here once
    // m_generation is 1, even if the reader had already let it go.
    if (m_done || generation != m_generation || !m_player)
        return;
    if (video)
        m_player->pushVideo(timestampMs, body);
    else
        m_player->pushAudio(timestampMs, body);
}

void HttpProgressiveStream::onEndOfData(quint64 generation)
{
    if (m_done || generation != m_generation)
        return;
    m_timeBase = time();
    // The end is noticed up to kLeadMs before the last tag is due, so the clock may fall short of
    // the duration; a fully downloaded file is set to its exact end.
    if (m_buffer && m_buffer->isComplete() && m_duration > 0)
        m_timeBase = m_duration;
    m_atEnd = true;
    m_playing = false;
    m_progress->stop();
    report(Status::Stopped);
}

void HttpProgressiveStream::pause()
{
    if (m_playing) {
        // time() counts the running part only while m_playing is true, so it is read before the
        // flag is cleared.
        m_timeBase = time();
        m_playing = false;
    }
    m_progress->stop();
    if (m_reader) {
        std::lock_guard lock(m_reader->mutex);
        m_reader->playing = false;
    }
    if (m_reader)
        m_reader->wake.notify_all();
    report(Status::Paused);
}

void HttpProgressiveStream::resume()
{
    if (m_done)
        return;
    if (!m_playing) {
        m_playing = true;
        m_atEnd = false;
        m_clockStart = Timer::now();
    }
    if (m_reader) {
        {
            std::lock_guard lock(m_reader->mutex);
            m_reader->playing = true;
            m_reader->rebase(m_timeBase);
        }
        m_reader->wake.notify_all();
        m_progress->start();
    }
    report(Status::Resumed);
}

void HttpProgressiveStream::seek(double seconds)
{
    // An infinite or NaN target is ignored; a negative one becomes 0 below.
    if (m_done || !std::isfinite(seconds))
        return;
    m_timeBase = std::max(0.0, seconds);
    m_clockStart = Timer::now();
    m_atEnd = false;
    // The reader's copy is set under its lock below. The reader then drops the tag it holds, and
    // onTag drops those already queued.
    ++m_generation;
    if (m_reader) {
        {
            std::lock_guard lock(m_reader->mutex);
            m_reader->seekTo = m_timeBase;
            m_reader->generation = m_generation;
            m_reader->rebase(m_timeBase);
        }
        m_reader->wake.notify_all();
    }
    // What was queued for the old position is dropped with the old player.
    if (m_player)
        makePlayer();
    report(Status::Seeked);
}

void HttpProgressiveStream::close()
{
    m_done = true;
    m_progress->stop();
    // Must come before the join: a reader waiting for bytes sleeps on the buffer's condition, not
    // on wake, and would otherwise never see stop.
    if (m_buffer)
        m_buffer->close();
    if (m_reader) {
        {
            std::lock_guard lock(m_reader->mutex);
            m_reader->stop = true;
        }
        m_reader->wake.notify_all();
        // The thread uses this object through a raw pointer and holds its own reference to the
        // buffer. After the join both are given up, so the reset below releases the last
        // reference.
        if (m_reader->thread.joinable())
            m_reader->thread.join();
        m_reader.reset();
    }
    if (m_reply) {
        // abort() emits finished, which must not reach a stream that is closing.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_player.reset();
    m_buffer.reset(); // deletes the temporary file
}

double HttpProgressiveStream::time() const
{
    double t = m_timeBase;
    if (m_playing && m_opened)
        t += double(Timer::now() - m_clockStart) / 1000.0;
    // A duration of 0 means it is not known, and then there is no upper bound.
    if (m_duration > 0)
        t = std::min(t, m_duration);
    return t;
}

qint64 HttpProgressiveStream::bytesLoaded() const
{
    return m_buffer ? m_buffer->loaded() : 0;
}

qint64 HttpProgressiveStream::bytesTotal() const
{
    return m_buffer ? m_buffer->total() : 0;
}

void HttpProgressiveStream::setVolume(double volume)
{
    // Kept here as well as in the player, since each seek makes a new player that has to be given
    // the value again.
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_player)
        m_player->setVolume(m_volume);
}

void HttpProgressiveStream::setVideoSink(QVideoSink *sink)
{
    m_sink = sink;
    if (m_player)
        m_player->setVideoSink(sink);
}

QSize HttpProgressiveStream::pictureSize() const
{
    return m_player ? m_player->pictureSize() : QSize();
}

QString HttpProgressiveStream::bufferFileName() const
{
    return m_buffer ? m_buffer->fileName() : QString();
}

void HttpProgressiveStream::tick()
{
    if (m_playing)
        report(Status::Progress);
}

} // namespace vz::media
