/*
 * Holds the lists of microphones and cameras and hands out devices from them with their capture
 * settings applied. Setting a list schedules the old device objects for deletion, creates new ones
 * numbered by position, gives each a capture object if a factory is set, and then emits a signal.
 * The factories therefore have to be in place before the lists arrive. The user's choice is kept
 * in AppStorageManager as an index, and DefaultMic and DefaultCamera turn it back into a device.
 */
#include "streamingdevicesmanager.h"

#include "microphone.h"
#include "room/storage/appstoragemanager.h"

namespace vz {

StreamingDevicesManager *StreamingDevicesManager::Instance()
{
    // Allocated with new and never deleted, so the destructor does not run during static teardown
    // at exit.
    static StreamingDevicesManager *instance = new StreamingDevicesManager;
    return instance;
}

StreamingDevicesManager::StreamingDevicesManager() = default;

StreamingDevicesManager::~StreamingDevicesManager() = default;

bool StreamingDevicesManager::HasMic() const
{
    return m_micSupported && !m_microphones.empty();
}

Microphone *StreamingDevicesManager::DefaultMic()
{
    if (!HasMic())
        return nullptr;
    // An index outside the list gives nullptr here; unlike DefaultCamera, there is no fallback to
    // another device and the stored index stays as it is.
    Microphone *mic = microphoneAt(AppStorageManager::Instance().SelectedMic());
    if (!mic)
        return nullptr;
    mic->setRate(MIC_RATE);
    mic->setSilenceLevel(0);
    return mic;
}

void StreamingDevicesManager::setMicrophones(const QStringList &names, bool supported)
{
    for (const QPointer<Microphone> &mic : m_microphones) {
        if (mic)
            mic->deleteLater();
    }
    m_microphones.clear();
    m_micSupported = supported;
    for (int i = 0; i < names.size(); ++i) {
        // The index handed to the device equals its position in the vector, which microphoneAt
        // relies on.
        auto *mic = new Microphone(i, names.at(i), this);
        if (m_audioFactory)
            mic->setCapture(m_audioFactory(i, mic));
        m_microphones.emplace_back(mic);
    }
    Q_EMIT microphonesChanged();
}

bool StreamingDevicesManager::HasCamera() const
{
    return m_cameraSupported && !m_cameras.empty();
}

Camera *StreamingDevicesManager::configured(Camera *camera) const
{
    // A null camera passes straight through, so callers need not check first.
    if (camera) {
        camera->setMode(CAM_WIDTH, CAM_HEIGHT, CAM_FPS);
        camera->setQuality(CAM_BANDWIDTH, CAM_QUALITY);
    }
    return camera;
}

Camera *StreamingDevicesManager::firstFacing(Camera::Position position) const
{
    if (!HasCamera())
        return nullptr;
    for (const QPointer<Camera> &camera : m_cameras) {
        if (camera && camera->position() == position)
            return configured(camera);
    }
    return nullptr;
}

Camera *StreamingDevicesManager::FrontCamera()
{
    // Only a camera that was found stays cached; after a null result the next call searches again.
    if (!m_frontCamera)
        m_frontCamera = firstFacing(Camera::Position::Front);
    return m_frontCamera;
}

Camera *StreamingDevicesManager::BackCamera()
{
    if (!m_backCamera)
        m_backCamera = firstFacing(Camera::Position::Back);
    return m_backCamera;
}

Camera *StreamingDevicesManager::DefaultCamera()
{
    if (m_defaultCamera)
        return m_defaultCamera;
    const QString stored = AppStorageManager::Instance().SelectedCamera();
    bool stale = false;
    if (!stored.isEmpty()) {
        // Returning before the index is judged stale keeps the stored choice while no camera is
        // registered, so it still applies once the list arrives.
        if (!HasCamera())
            return nullptr;
        bool ok = false;
        const int index = stored.toInt(&ok);
        // Text that is not a number and an index without a camera both count as stale. With two
        // cameras and "5" stored, cameraAt(5) is null, the front camera is taken and its own index
        // replaces the "5".
        if (Camera *camera = ok ? cameraAt(index) : nullptr) {
            m_defaultCamera = configured(camera);
            return m_defaultCamera;
        }
        stale = true;
    }
    Camera *camera = FrontCamera();
    if (!camera)
        camera = BackCamera();
    if (!camera)
        return nullptr;
    m_defaultCamera = camera;
    // When nothing was stored, the fallback is used without being saved.
    if (stale)
        AppStorageManager::Instance().setSelectedCamera(QString::number(camera->index()));
    return m_defaultCamera;
}

void StreamingDevicesManager::setDefaultCamera(Camera *camera)
{
    if (!camera)
        return;
    m_defaultCamera = configured(camera);
    AppStorageManager::Instance().setSelectedCamera(QString::number(camera->index()));
    Q_EMIT defaultCameraChanged();
}

void StreamingDevicesManager::setCameras(const QList<CameraInfo> &cameras, bool supported)
{
    for (const QPointer<Camera> &camera : m_cameras) {
        if (camera)
            camera->deleteLater();
    }
    m_cameras.clear();
    // The old cameras live on until the event loop deletes them, so the QPointers would not be
    // null yet and the getters would keep returning cameras from the old list.
    m_frontCamera = m_backCamera = m_defaultCamera = nullptr;
    m_cameraSupported = supported;
    for (int i = 0; i < cameras.size(); ++i) {
        auto *camera = new Camera(i, cameras.at(i).name, cameras.at(i).position, this);
        if (m_videoFactory)
            camera->setCapture(m_videoFactory(i, camera));
        m_cameras.emplace_back(camera);
    }
    Q_EMIT camerasChanged();
}

Camera *StreamingDevicesManager::cameraAt(int index) const
{
    if (index < 0 || index >= int(m_cameras.size()))
        return nullptr;
    return m_cameras[size_t(index)];
}

void StreamingDevicesManager::setCaptureFactories(VideoCaptureFactory cameras,
                                                  AudioCaptureFactory microphones)
{
    m_videoFactory = std::move(cameras);
    m_audioFactory = std::move(microphones);
}

Microphone *StreamingDevicesManager::microphoneAt(int index) const
{
    if (index < 0 || index >= int(m_microphones.size()))
        return nullptr;
    return m_microphones[size_t(index)];
}

} // namespace vz
