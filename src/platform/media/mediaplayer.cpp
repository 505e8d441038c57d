/*
 * Decodes FLV audio and video tags on the media worker and shows the pictures in time with the
 * sound. A pushed tag becomes a worker job; its result is delivered back, samples to the mixer and
 * pictures to a short queue. A repeating timer runs present(), which compares the front of that
 * queue with clock(). The clock follows the mixer's position when it has one and otherwise runs
 * from an anchor. Jobs share ownership of the decoders but hold the player weakly, so results for
 * a deleted player are discarded.
 */
#include "mediaplayer.h"

#include "audiodecoder.h"
#include "audiomixer.h"
#include "flvtag.h"
#include "mediaworker.h"
#include "platform/device/memoryhint.h"
#include "platform/time/timer.h"
#include "videodecoder.h"

#include <QVideoSink>

#include <cmath>

namespace vz::media {

// Used by worker jobs only, one at a time; the jobs keep it alive past the player.
struct MediaPlayer::Decoders {
    VideoDecoder video;
    AudioDecoder audio{AudioMixer::kRate};
};

MediaPlayer::MediaPlayer(const QString &publishedName, QObject *parent)
    : QObject(parent), m_name(publishedName), m_decoders(std::make_shared<Decoders>()),
      m_presentTimer(new Timer(this))
{
    m_mixerStream = AudioMixer::instance().addStream(m_name);
    m_presentTimer->setRepeating(true);
    connect(m_presentTimer, &Timer::timeout, this, &MediaPlayer::present);
}

MediaPlayer::~MediaPlayer()
{
    AudioMixer::instance().removeStream(m_mixerStream);
    m_pictures.clear();
    m_current = {};
    hintMemoryReclaim();
}

void MediaPlayer::pushAudio(quint32 timestampMs, const QByteArray &body)
{
    if (!m_outputSound || body.isEmpty() || body.size() > kMaxAudioTagBytes)
        return;
    std::shared_ptr<Decoders> decoders = m_decoders;
    QPointer<MediaPlayer> self(this);
    MediaWorker::instance().post([decoders, self, body, timestampMs] {
        QByteArray samples = decoders->audio.decode(body);
        if (samples.isEmpty())
            return;
        MediaWorker::instance().deliver(nullptr, [self, samples, timestampMs] {
            if (self)
                self->onSamples(samples, timestampMs);
        });
    });
}

void MediaPlayer::pushVideo(quint32 timestampMs, const QByteArray &body)
{
    if (!m_outputPicture)
        return;
    const std::optional<VideoTagHeader> header = readVideoTagHeader(body);
    if (!header || header->frameType == VideoFrameType::Command)
        return;
    // Past a refused or dropped picture the decoder waits for the next keyframe.
    const bool key = header->isKeyframe() || header->isSequenceHeader();
    // Inter pictures build on earlier ones, so after a gap they are skipped until a keyframe or an
    // AVC sequence header comes.
    if (m_waitForKeyframe && !key)
        return;
    std::shared_ptr<Decoders> decoders = m_decoders;
    QPointer<MediaPlayer> self(this);
    const bool posted = MediaWorker::instance().post(
        [decoders, self, body, timestampMs] {
            std::optional<QVideoFrame> picture = decoders->video.decode(body, timestampMs);
            if (!picture)
                return;
            MediaWorker::instance().deliver(
                nullptr,
                [self, picture = *picture] {
                    if (self)
                        self->onPicture(picture);
                },
                MediaWorker::Kind::Droppable);
        },
        key ? MediaWorker::Kind::Kept : MediaWorker::Kind::Droppable);
    // A refused job leaves a gap and starts the wait; an accepted key tag ends it.
    m_waitForKeyframe = !posted;
}

void MediaPlayer::setOutputSound(bool on)
{
    if (m_outputSound == on)
        return;
    m_outputSound = on;
    if (!on)
        AudioMixer::instance().clear(m_mixerStream);
    Q_EMIT outputSoundChanged();
}

void MediaPlayer::setOutputPicture(bool on)
{
    if (m_outputPicture == on)
        return;
    m_outputPicture = on;
    // Tags are not decoded while pictures are off, so the decoder has missed some when they come
    // back on.
    m_waitForKeyframe = true;
    if (!on) {
        m_pictures.clear();
        m_presentTimer->stop();
    }
    Q_EMIT outputPictureChanged();
}

void MediaPlayer::setVolume(qreal volume)
{
    // NaN and infinity keep the present volume.
    volume = std::isfinite(volume) ? std::clamp<qreal>(volume, 0, 1) : m_volume;
    if (m_volume == volume)
        return;
    m_volume = volume;
    AudioMixer::instance().setVolume(m_mixerStream, volume);
    Q_EMIT volumeChanged();
}

void MediaPlayer::setVideoSink(QVideoSink *sink)
{
    m_sink = sink;
    // A new sink gets the current picture at once instead of staying empty until the next one.
    if (m_sink && m_current.isValid())
        m_sink->setVideoFrame(m_current);
}

void MediaPlayer::onSamples(const QByteArray &samples, quint32 timestampMs)
{
    // Tested again because sound may have been switched off while the job was on its way.
    if (m_outputSound)
        AudioMixer::instance().push(m_mixerStream, samples, timestampMs);
}

void MediaPlayer::onPicture(const QVideoFrame &picture)
{
    if (!m_outputPicture)
        return;
    m_pictures.push_back(picture);
    // The oldest pictures go first, which bounds the memory held by decoded frames.
    while (int(m_pictures.size()) > kMaxQueuedPictures) {
        m_pictures.pop_front();
        ++m_dropped;
    }
    if (!m_presentTimer->isActive())
        m_presentTimer->start(kPresentTickMs);
    present();
}

qint64 MediaPlayer::clock()
{
    const qint64 sound = AudioMixer::instance().position(m_name);
    if (sound >= 0)
        return sound;
    const qint64 now = Timer::now();
    // startTime() is in microseconds, the clock in milliseconds.
    const qint64 next = m_pictures.empty() ? -1 : m_pictures.front().startTime() / 1000;
    if (m_anchorTs < 0 ||
        (next >= 0 && std::abs(next - (m_anchorTs + now - m_anchorAt)) > kResyncMs)) {
        m_anchorTs = next;
        // Placing the anchor in the future delays the first picture: one stamped 5000 reads 5000 -
        // kJitterMs now and falls due kJitterMs later.
        m_anchorAt = now + AudioMixer::kJitterMs;
    }
    return m_anchorTs + now - m_anchorAt;
}

void MediaPlayer::present()
{
    if (m_pictures.empty()) {
        m_presentTimer->stop();
        return;
    }
    qint64 now = clock();
    // The sound's clock may have jumped away from the pictures' timeline: follow the pictures.
    if (std::abs(m_pictures.front().startTime() / 1000 - now) > kResyncMs) {
        // Forces a new anchor the next time clock() has no sound to follow; setting now to the
        // front picture's time shows that picture in this pass.
        m_anchorTs = -1;
        now = m_pictures.front().startTime() / 1000;
    }
    std::optional<QVideoFrame> due;
    // Takes the newest picture that is due. With 100, 140 and 180 queued and now at 150, 140 is
    // shown, 100 counts as dropped and 180 stays.
    while (!m_pictures.empty() && m_pictures.front().startTime() / 1000 <= now) {
        if (due)
            ++m_dropped; // late: a newer picture is due already
        due = m_pictures.front();
        m_pictures.pop_front();
    }
    if (!due)
        return;
    const QSize before = m_current.size();
    m_current = *due;
    ++m_shown;
    if (m_sink)
        m_sink->setVideoFrame(m_current);
    Q_EMIT pictureShown(m_current);
    // Emitted after m_current is replaced, so a listener that asks for the size gets the new one.
    if (before != m_current.size())
        Q_EMIT pictureSizeChanged();
}

} // namespace vz::media
