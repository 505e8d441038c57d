#pragma once

#include "audiocapture.h"
#include "encoderprofile.h"
#include "videocapture.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QVideoFrame>

#include <memory>

namespace vz::media {

// The own broadcast's media: the attached camera's pictures and the attached microphone's
// sound are encoded on the media worker (the profile's pair, by default FLV1 192 x 144 at
// 25 fps below the camera's byte rate, and Nellymoser 11025 Hz mono) and come out as FLV tag
// bodies stamped from start(). A camera attach, a camera switch and a video unmute make the
// next picture a keyframe, as does the profile's keyframe interval. No camera (or video
// muted) means no video tags, no microphone (or sound muted) no audio tags. GUI thread.
class MediaPublisher : public QObject {
    Q_OBJECT
public:
    explicit MediaPublisher(QObject *parent = nullptr);
    ~MediaPublisher() override;

    // The profile new publishers start with (the "EncoderProfile" setting); false for an
    // unknown name, which changes nothing.
    static bool setDefaultProfile(const QString &name);
    static QString defaultProfile();

    // False when the profile is unknown or its encoders cannot be opened.
    bool setProfile(const QString &name, const VideoEncoderSettings &video = {});
    QString profile() const { return m_profile ? m_profile->name : QString(); }

    // Holds the device while attached (nullptr detaches).
    void attachCamera(VideoCapture *camera);
    void attachMicrophone(AudioCapture *microphone);
    VideoCapture *camera() const { return m_camera; }
    AudioCapture *microphone() const { return m_microphone; }

    void setVideoMuted(bool muted);
    void setAudioMuted(bool muted);
    bool videoMuted() const { return m_videoMuted; }
    bool audioMuted() const { return m_audioMuted; }

    // Tags are sent between start() and stop(); start() also sends the stream's metadata.
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // The "onMetaData" object of the current devices and encoders.
    QVariantMap metaData() const;

Q_SIGNALS:
    void videoTag(quint32 timestampMs, const QByteArray &body);
    void audioTag(quint32 timestampMs, const QByteArray &body);
    void metaDataChanged(const QVariantMap &metaData);

private:
    struct Encoders;
    void onPicture(const QVideoFrame &picture, qint64 capturedMs);
    void onSamples(const QByteArray &samples, qint64 capturedMs);
    quint32 stamp(qint64 capturedMs) const;

    const EncoderProfile *m_profile = nullptr;
    VideoEncoderSettings m_videoSettings;
    std::shared_ptr<Encoders> m_encoders;
    QPointer<VideoCapture> m_camera;
    QPointer<AudioCapture> m_microphone;
    bool m_videoMuted = false;
    bool m_audioMuted = false;
    bool m_running = false;
    bool m_keyframeDue = true;
    qint64 m_startMs = 0;
    qint64 m_lastKeyframeMs = -1;
    QMetaObject::Connection m_cameraConnection;
    QMetaObject::Connection m_microphoneConnection;
};

} // namespace vz::media
