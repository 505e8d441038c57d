/*
 * Turns captured pictures and sound into stamped FLV tags. A device signal arrives on the GUI
 * thread, gets its timestamp, and is posted to the media worker with a shared hold on the current
 * encoders. The result travels back through deliver() and is emitted only if the publisher still
 * exists, is running and still uses those same encoders. That comparison lets setProfile() and
 * start() swap encoders without waiting for queued jobs.
 */
#include "mediapublisher.h"

#include "audiocapture.h"
#include "flvtag.h"
#include "mediaworker.h"
#include "platform/time/timer.h"
#include "videocapture.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPublisher, "vz.media.publisher")

namespace vz::media {

// Used by worker jobs only, one at a time; the jobs keep it alive past the publisher.
struct MediaPublisher::Encoders {
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> audio;
};

namespace {

// Built on first use, so it does not depend on the order in which statics of other translation
// units are initialised.
QString &defaultProfileName()
{
    static QString name = QString::fromLatin1(kDefaultEncoderProfile);
    return name;
}

} // namespace

// Affects publishers constructed afterwards; existing ones keep the profile they hold.
bool MediaPublisher::setDefaultProfile(const QString &name)
{
    if (!findEncoderProfile(name))
        return false;
    defaultProfileName() = name;
    return true;
}

QString MediaPublisher::defaultProfile()
{
    return defaultProfileName();
}

MediaPublisher::MediaPublisher(QObject *parent) : QObject(parent)
{
    setProfile(defaultProfileName());
}

// Detaching through the attach methods gives back the hold that acquire() took on each device.
MediaPublisher::~MediaPublisher()
{
    attachCamera(nullptr);
    attachMicrophone(nullptr);
}

// Both encoders are built before any member changes, so a failure leaves the previous pair and
// settings in use.
bool MediaPublisher::setProfile(const QString &name, const VideoEncoderSettings &video)
{
    const EncoderProfile *profile = findEncoderProfile(name);
    if (!profile)
        return false;
    auto encoders = std::make_shared<Encoders>();
    encoders->video = profile->makeVideo(video);
    encoders->audio = profile->makeAudio();
    if (!encoders->video || !encoders->audio) {
        qCWarning(lcPublisher) << "the encoders of" << name << "cannot be opened";
        return false;
    }
    m_profile = profile;
    // start() passes m_videoSettings itself as `video`, so this can be a self-assignment.
    m_videoSettings = video;
    m_encoders = std::move(encoders);
    // A new encoder has no earlier picture to refer to, so its first one must be a keyframe.
    m_keyframeDue = true;
    return true;
}

// Attaching the camera already held returns early, which keeps acquire() and release() paired. The
// old connection is cut before the release, so pictures from two cameras never mix.
void MediaPublisher::attachCamera(VideoCapture *camera)
{
    if (m_camera == camera)
        return;
    disconnect(m_cameraConnection);
    if (m_camera)
        m_camera->release();
    m_camera = camera;
    if (m_camera) {
        // The mode is requested before acquire(), from the settings of the current profile.
        m_camera->setMode(m_videoSettings.width, m_videoSettings.height, m_videoSettings.fps);
        m_camera->acquire();
        m_cameraConnection =
            connect(m_camera, &VideoCapture::pictureCaptured, this, &MediaPublisher::onPicture);
        m_keyframeDue = true;
    }
    if (m_running)
        Q_EMIT metaDataChanged(metaData());
}

void MediaPublisher::attachMicrophone(AudioCapture *microphone)
{
    if (m_microphone == microphone)
        return;
    disconnect(m_microphoneConnection);
    if (m_microphone)
        m_microphone->release();
    m_microphone = microphone;
    if (m_microphone) {
        m_microphone->acquire();
        m_microphoneConnection =
            connect(m_microphone, &AudioCapture::samplesCaptured, this, &MediaPublisher::onSamples);
    }
    if (m_running)
        Q_EMIT metaDataChanged(metaData());
}

// Repeating the current state returns early, so a second unmute does not cost an extra keyframe.
void MediaPublisher::setVideoMuted(bool muted)
{
    if (m_videoMuted == muted)
        return;
    m_videoMuted = muted;
    if (!muted)
        m_keyframeDue = true;
}

void MediaPublisher::setAudioMuted(bool muted)
{
    m_audioMuted = muted;
}

void MediaPublisher::start()
{
    if (m_running)
        return;
    // Fresh encoders: the sound timeline starts again at 0.
    if (m_profile)
        setProfile(m_profile->name, m_videoSettings);
    m_running = true;
    // Zero point for stamp(); set before the metadata signal, so listeners already see a running
    // publisher.
    m_startMs = Timer::now();
    m_keyframeDue = true;
    Q_EMIT metaDataChanged(metaData());
}

// Devices stay attached and acquired. Jobs already queued still encode, but their tags are
// discarded when they find m_running false.
void MediaPublisher::stop()
{
    m_running = false;
}

QVariantMap MediaPublisher::metaData() const
{
    QVariantMap m;
    if (m_camera) {
        m.insert(QStringLiteral("width"), m_videoSettings.width);
        m.insert(QStringLiteral("height"), m_videoSettings.height);
        m.insert(QStringLiteral("framerate"), m_videoSettings.fps);
        m.insert(QStringLiteral("videocodecid"), int(VideoCodecId::SorensonH263));
        // Bytes per second become kilobits per second: 16000 gives 128.
        m.insert(QStringLiteral("videodatarate"), m_videoSettings.bytesPerSecond * 8 / 1000.0);
    }
    if (m_microphone) {
        m.insert(QStringLiteral("audiocodecid"), int(SoundFormat::Nellymoser));
        m.insert(QStringLiteral("audiosamplerate"), AudioCapture::kRate);
        m.insert(QStringLiteral("audiosamplesize"), 16);
        m.insert(QStringLiteral("stereo"), false);
    }
    return m;
}

// Media captured before start() is clamped to 0 rather than wrapping to a huge unsigned value.
// With m_startMs 5000, a capture at 4990 gives 0 and one at 5040 gives 40.
quint32 MediaPublisher::stamp(qint64 capturedMs) const
{
    return quint32(std::max<qint64>(0, capturedMs - m_startMs));
}

void MediaPublisher::onPicture(const QVideoFrame &picture, qint64 capturedMs)
{
    if (!m_running || m_videoMuted || !m_encoders)
        return;
    const quint32 ts = stamp(capturedMs);
    // With an interval of 2000 ms and the last keyframe at 1000, a picture at 2999 is an inter
    // frame and one at 3000 a keyframe.
    const bool key = m_keyframeDue || m_lastKeyframeMs < 0 ||
                     qint64(ts) - m_lastKeyframeMs >= m_videoSettings.keyframeIntervalMs;
    std::shared_ptr<Encoders> encoders = m_encoders;
    // Copied on the worker but dereferenced only in the delivered function, on the GUI thread.
    QPointer<MediaPublisher> self(this);
    const bool posted = MediaWorker::instance().post(
        [encoders, self, picture, ts, key] {
            std::optional<EncodedTag> tag = encoders->video->encode(picture, ts, key);
            if (!tag)
                return;
            // The function holds `encoders` too, so that address cannot be reused by a newer pair
            // and pass the comparison by accident.
            MediaWorker::instance().deliver(nullptr, [self, tag = *tag, encoders] {
                // A tag of encoders replaced meanwhile belongs to no stream any more.
                if (!self || !self->m_running || self->m_encoders != encoders)
                    return;
                // Uses what the encoder produced, so a keyframe it chose by itself also restarts
                // the interval.
                if (tag.keyframe)
                    self->m_lastKeyframeMs = tag.timestamp;
                Q_EMIT self->videoTag(tag.timestamp, tag.body);
            });
        },
        MediaWorker::Kind::Droppable);
    // Updated at posting, not when the tag returns; otherwise each picture captured meanwhile
    // would ask for a keyframe as well. A refused job leaves the request standing for the next
    // picture.
    if (posted && key) {
        m_keyframeDue = false;
        m_lastKeyframeMs = ts;
    }
}

void MediaPublisher::onSamples(const QByteArray &samples, qint64 capturedMs)
{
    if (!m_running || !m_encoders)
        return;
    // Muted sound still runs through the encoder as silence, so that its timeline holds; the
    // tags are not sent.
    const bool muted = m_audioMuted;
    const quint32 ts = stamp(capturedMs);
    std::shared_ptr<Encoders> encoders = m_encoders;
    QPointer<MediaPublisher> self(this);
    // Posted as Kept, so sound is still accepted when the queue already refuses pictures.
    MediaWorker::instance().post([encoders, self, samples, ts, muted] {
        std::vector<EncodedTag> tags = encoders->audio->encode(samples, ts);
        if (tags.empty() || muted)
            return;
        MediaWorker::instance().deliver(nullptr, [self, tags = std::move(tags), encoders] {
            if (!self || !self->m_running || self->m_encoders != encoders)
                return;
            // One block of samples may complete several tags or none; they go out in encoder
            // order.
            for (const EncodedTag &tag : tags)
                Q_EMIT self->audioTag(tag.timestamp, tag.body);
        });
    });
}

} // namespace vz::media
