#pragma once

#include "platform/events/eventdispatcher.h"
#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class AudioVolumeControl;
class Camera;
class Event;
class Microphone;
class Timer;
class VideoBroadcastComponent;
class VideoView;

// The broadcast configuration screen, the content of the room frame's configuration pop-up: a
// live preview of the selected camera in a tile body whose menu mutes the video and the sound
// and switches the camera, and the microphone gain beside a level meter.
//
// Named parts: cameraContainer (the preview area), lblTapToConfigureContainer with the hint
// lblTapToConfigure, noCameraContainer with lblNoCameraMessage, micConfigContainer with
// volumeControl (an AudioVolumeControl).
//
// Raises (not bubbling) "muteVideo", "muteAudio" (MuteStreamEvent) and "toggleCamera"; the
// pop-up hands them to the stream controller.
class BroadcastConfigurationWindow : public UiItem {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int TapToConfigureMs = 10000;
    static inline const QString NO_CAMERAS_KEY = QStringLiteral("message.video.noCameras");
    static inline const QString NOT_ALLOWED_KEY = QStringLiteral("message.video.notAllowed");

    explicit BroadcastConfigurationWindow(QQuickItem *parent = nullptr);
    ~BroadcastConfigurationWindow() override;

    // At every opening of the pop-up, once the screen is in it.
    void startConfiguration();
    // The pop-up closed: the preview lets the camera go and the microphone is unhooked, until
    // the next opening takes them again.
    void endConfiguration();

    // A tap on the hint or on the camera area.
    Q_INVOKABLE void helpTapped();
    bool helpWasTapped() const { return m_helpTapped; }
    bool hintShown() const;

    VideoBroadcastComponent *broadcastComponent() const;
    VideoView *currentVideo() const;
    Camera *selectedCamera() const;
    bool showingFrontCamera() const { return m_showingFrontCamera; }
    AudioVolumeControl *volumeControl() const;
    // The no-camera message shown, empty while the preview shows.
    QString noCameraMessage() const;

protected:
    void partsReady() override;
    void updatePolish() override;
    // Taken out of its pop-up (closed, replaced or cleaned): the camera and microphone go.
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void showHint();
    void hideHint();
    void toggleCamera();
    void onVideoMute(Event &event);
    void setPreviewCamera(Camera *camera);
    void sizePreview();
    void hookMicrophone(Microphone *microphone);
    void setPartVisible(const char *name, bool visible);

    QPointer<VideoBroadcastComponent> m_broadcastComponent;
    QPointer<VideoView> m_currentVideo;
    QPointer<Camera> m_frontCamera;
    QPointer<Camera> m_backCamera;
    QPointer<Camera> m_selectedCamera;
    bool m_showingFrontCamera = false;
    QPointer<Timer> m_tapToConfigureTimer;
    bool m_helpTapped = false;
    bool m_previewSized = false;
    QPointer<Microphone> m_hookedMicrophone;
    QMetaObject::Connection m_levelHook;
    ListenerId m_gainHook = 0;
};

} // namespace vz
