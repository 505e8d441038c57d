#pragma once

#include "camera.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace vz {

class Microphone;

namespace media {
class AudioCapture;
class VideoCapture;
} // namespace media

// The camera and microphone manager: one process-wide instance, made on first use.
//
// Microphones: the capture backend registers the device's microphones with setMicrophones();
// until it has (or on a platform without capture support) there is none. DefaultMic is looked
// up anew on every read, by the index stored as "SelectedMic" in the preferences (0 when not
// stored), and configured with rate MIC_RATE and silence level 0. A read opens nothing: a
// microphone runs only while a meter or a broadcast holds it.
//
// Cameras: the capture backend registers them with setCameras(). FrontCamera, BackCamera and
// DefaultCamera are cached once found; every camera handed out is configured for 192 x 144 at
// 25 frames per second within CAM_BANDWIDTH. The default camera's index is kept as
// "SelectedCamera"; a stored index that names no camera falls back to the front, then the
// back camera, and is rewritten (else the choice could never be made again: it is written
// only from a screen that needs a camera shown).
class StreamingDevicesManager : public QObject {
    Q_OBJECT

public:
    // Microphone sample rate setting, kHz.
    static constexpr int MIC_RATE = 11;
    // Largest outgoing camera bandwidth, bytes per second.
    static constexpr int CAM_BANDWIDTH = 12200;
    // Picture quality setting: 0 lets the quality vary so that the bandwidth limit holds.
    static constexpr int CAM_QUALITY = 0;

    // The capture mode of every camera handed out.
    static constexpr int CAM_WIDTH = 192;
    static constexpr int CAM_HEIGHT = 144;
    static constexpr int CAM_FPS = 25;

    struct CameraInfo {
        QString name;
        Camera::Position position = Camera::Position::Unspecified;
    };
    // Make the shared capture object of the device at an index (owned by `parent`).
    using VideoCaptureFactory = std::function<media::VideoCapture *(int index, QObject *parent)>;
    using AudioCaptureFactory = std::function<media::AudioCapture *(int index, QObject *parent)>;

    static StreamingDevicesManager *Instance();

    // Camera capture is supported and the device lists at least one camera.
    bool HasCamera() const;
    // The camera in use; nullptr when there is none. The manager keeps ownership.
    Camera *DefaultCamera();
    // Makes `camera` the default and stores its index; nullptr changes nothing.
    void setDefaultCamera(Camera *camera);
    // The first camera facing the user (or away from the user), configured; nullptr if none.
    Camera *FrontCamera();
    Camera *BackCamera();

    // Called by the capture backend with the device's cameras in index order; `supported` is
    // false where the platform cannot capture pictures. Replaces the list and the cache.
    void setCameras(const QList<CameraInfo> &cameras, bool supported = true);
    int cameraCount() const { return int(m_cameras.size()); }
    Camera *cameraAt(int index) const;

    // Called by the capture backend before it lists the devices; the lists made afterwards get
    // their capture objects from these.
    void setCaptureFactories(VideoCaptureFactory cameras, AudioCaptureFactory microphones);

    // Microphone capture is supported and the device lists at least one microphone.
    bool HasMic() const;
    // The default microphone, configured; nullptr when there is none (also when the stored
    // index names no microphone). The manager keeps ownership.
    Microphone *DefaultMic();

    // Called by the capture backend with the device's microphones in index order; `supported`
    // is false where the platform cannot capture sound. Replaces the previous list.
    void setMicrophones(const QStringList &names, bool supported = true);
    int microphoneCount() const { return int(m_microphones.size()); }
    Microphone *microphoneAt(int index) const;

Q_SIGNALS:
    void microphonesChanged();
    void camerasChanged();
    void defaultCameraChanged();

private:
    StreamingDevicesManager();
    ~StreamingDevicesManager() override;

    Camera *configured(Camera *camera) const;
    Camera *firstFacing(Camera::Position position) const;

    bool m_micSupported = false;
    std::vector<QPointer<Microphone>> m_microphones;
    bool m_cameraSupported = false;
    std::vector<QPointer<Camera>> m_cameras;
    QPointer<Camera> m_frontCamera;
    QPointer<Camera> m_backCamera;
    QPointer<Camera> m_defaultCamera;
    VideoCaptureFactory m_videoFactory;
    AudioCaptureFactory m_audioFactory;
};

} // namespace vz
