/*
 * Fills the devices manager from one of two sources: built-in test devices or the machine's own
 * cameras and microphones. In both cases it gives the manager the factories that build a capture
 * object for an index, then the lists of names.
 */
#include "capturebackend.h"

#include "platform/media/audiocapture.h"
#include "platform/media/videocapture.h"
#include "streamingdevicesmanager.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

namespace vz {

CaptureBackend::Source CaptureBackend::sourceNamed(const QString &name)
{
    // The match is exact and case matters: "Test" gives the real devices.
    return name == QLatin1String("test") ? Source::Test : Source::Devices;
}

void CaptureBackend::install(Source source)
{
    StreamingDevicesManager *manager = StreamingDevicesManager::Instance();
    if (source == Source::Test) {
        manager->setCaptureFactories(
            [](int, QObject *parent) { return new media::TestVideoCapture(parent); },
            [](int, QObject *parent) { return new media::TestAudioCapture(440, 0.5, parent); });
        manager->setCameras({{QStringLiteral("Test camera (front)"), Camera::Position::Front},
                             {QStringLiteral("Test camera (back)"), Camera::Position::Back}});
        manager->setMicrophones({QStringLiteral("Test microphone")});
        return;
    }

    // The factories and the name lists are built from these same two lists, so an index means the
    // same device in both. The lambdas copy the lists and can still use them after this function
    // has returned.
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    const QList<QAudioDevice> microphones = QMediaDevices::audioInputs();
    manager->setCaptureFactories(
        [cameras](int index, QObject *parent) -> media::VideoCapture * {
            // With two cameras, indexes 0 and 1 give a capture object, while -1 and 2 give
            // nullptr.
            if (index < 0 || index >= cameras.size())
                return nullptr;
            return new media::QtVideoCapture(cameras.at(index), parent);
        },
        [microphones](int index, QObject *parent) -> media::AudioCapture * {
            if (index < 0 || index >= microphones.size())
                return nullptr;
            return new media::QtAudioCapture(microphones.at(index), parent);
        });
    QList<StreamingDevicesManager::CameraInfo> infos;
    for (const QCameraDevice &camera : cameras) {
        // A desktop's camera says nothing of where it faces: it faces its user.
        const Camera::Position position = camera.position() == QCameraDevice::BackFace
                                              ? Camera::Position::Back
                                              : Camera::Position::Front;
        infos.push_back({camera.description(), position});
    }
    manager->setCameras(infos, true);
    QStringList names;
    for (const QAudioDevice &microphone : microphones)
        names << microphone.description();
    manager->setMicrophones(names, true);
}

} // namespace vz
