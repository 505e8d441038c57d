#include "broadcastconfigurationwindow.h"

#include "audiovolumecontrol.h"
#include "camera.h"
#include "microphone.h"
#include "micvolumechanged.h"
#include "mutestreamevent.h"
#include "platform/i18n/texts.h"
#include "platform/time/timer.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"
#include "streamingdevicesmanager.h"
#include "togglecameraevent.h"
#include "videobroadcastcomponent.h"
#include "videoview.h"

namespace vz {

BroadcastConfigurationWindow::BroadcastConfigurationWindow(QQuickItem *parent) : UiItem(parent) {}

BroadcastConfigurationWindow::~BroadcastConfigurationWindow() = default;

VideoBroadcastComponent *BroadcastConfigurationWindow::broadcastComponent() const
{
    return m_broadcastComponent;
}

VideoView *BroadcastConfigurationWindow::currentVideo() const
{
    return m_currentVideo;
}

Camera *BroadcastConfigurationWindow::selectedCamera() const
{
    return m_selectedCamera;
}

void BroadcastConfigurationWindow::partsReady()
{
    UiItem::partsReady();
    if (!volumeControl()) {
        // A screen made without a skin still gets its gain control.
        auto *control = new AudioVolumeControl(this);
        control->setObjectName(QStringLiteral("volumeControl"));
        control->completeBare();
    }
    polish();
}

AudioVolumeControl *BroadcastConfigurationWindow::volumeControl() const
{
    if (auto *control = partAs<AudioVolumeControl>(QStringLiteral("volumeControl")))
        return control;
    return findChild<AudioVolumeControl *>(QStringLiteral("volumeControl"),
                                           Qt::FindDirectChildrenOnly);
}

void BroadcastConfigurationWindow::setPartVisible(const char *name, bool visible)
{
    if (QQuickItem *item = partItem(QLatin1String(name)))
        item->setVisible(visible);
}

QString BroadcastConfigurationWindow::noCameraMessage() const
{
    const QQuickItem *container = partItem(QStringLiteral("noCameraContainer"));
    const QObject *label = part(QStringLiteral("lblNoCameraMessage"));
    if (!label || (container && !container->isVisible()))
        return QString();
    return label->property("text").toString();
}

void BroadcastConfigurationWindow::setPreviewCamera(Camera *camera)
{
    if (m_currentVideo)
        m_currentVideo->setCamera(camera);
}

void BroadcastConfigurationWindow::startConfiguration()
{
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    m_frontCamera = devices->FrontCamera();
    m_backCamera = devices->BackCamera();
    m_selectedCamera = devices->DefaultCamera();
    const auto &user = RoomContext::CurrentUser();
    const bool allowed = user && user->IsAllowedToBroadcastAudioAndVideo();
    const bool videoMuted = RoomContext::VideoBroadcastMuted();
    QQuickItem *area = partItem(QStringLiteral("cameraContainer"));

    if (allowed && m_selectedCamera) {
        m_showingFrontCamera = m_frontCamera && m_selectedCamera->name() == m_frontCamera->name();
        if (!m_currentVideo) {
            m_currentVideo = ViewFactory::createSkinnedOrBare<VideoView>(
                this, VideoBroadcastComponent::SKINS_URI, QStringLiteral("VideoView"));
            m_currentVideo->setParent(this);
            m_currentVideo->setObjectName(QStringLiteral("ConfigVideo"));
            m_currentVideo->setSmooth(true);
            if (area)
                m_currentVideo->setSize(area->size());
        }
        setPreviewCamera(videoMuted ? nullptr : m_selectedCamera.data());
        setPartVisible("noCameraContainer", false);
        setPartVisible("cameraContainer", true);
        if (!m_broadcastComponent) {
            m_broadcastComponent = ViewFactory::createSkinnedOrBare<VideoBroadcastComponent>(
                this, VideoBroadcastComponent::SKINS_URI,
                QStringLiteral("VideoBroadcastComponent"));
            m_broadcastComponent->setParent(this);
            m_broadcastComponent->setParentItem(area ? area : this);
            m_broadcastComponent->setSize(area ? area->size() : size());
            m_broadcastComponent->completeBare();
            QQuickItem *holder = m_broadcastComponent->videoHolder();
            m_currentVideo->setParentItem(holder ? holder : m_broadcastComponent.data());
            if (holder) {
                const auto follow = [this, holder] {
                    if (m_currentVideo)
                        m_currentVideo->setSize(holder->size());
                };
                connect(holder, &QQuickItem::widthChanged, m_currentVideo, follow);
                connect(holder, &QQuickItem::heightChanged, m_currentVideo, follow);
                follow();
            }
            m_broadcastComponent->setShowPublisherName(false);
            m_broadcastComponent->setBroadcastMode(true);
            m_broadcastComponent->addEventListener(ToggleCameraEvent::EVENT_TOGGLECAMERA, this,
                                                   [this](Event &e) {
                                                       e.stopPropagation();
                                                       toggleCamera();
                                                   });
            m_broadcastComponent->addEventListener(MuteStreamEvent::EVENT_MUTEVIDEO, this,
                                                   [this](Event &e) { onVideoMute(e); });
            m_broadcastComponent->addEventListener(
                MuteStreamEvent::EVENT_MUTEAUDIO, this, [this](Event &e) {
                    e.stopPropagation();
                    if (auto *mute = dynamic_cast<MuteStreamEvent *>(&e))
                        dispatchEvent(
                            MuteStreamEvent(mute->type(), mute->StreamName(), mute->Muted()));
                });
            polish();
        }
        // The switch needs both a front and a back camera to switch between.
        m_broadcastComponent->setAllowChangeCamera(m_frontCamera && m_backCamera && !videoMuted);
        m_broadcastComponent->setVideoMutedByClient(videoMuted);
        m_broadcastComponent->setAudioMutedByClient(RoomContext::AudioBroadcastMuted());
        m_broadcastComponent->setShowingCamera(true);
        if (!m_helpTapped)
            showHint();
    } else {
        const QString key = allowed ? NO_CAMERAS_KEY : NOT_ALLOWED_KEY;
        if (QObject *label = part(QStringLiteral("lblNoCameraMessage")))
            label->setProperty("text", Texts::Instance()->textOr(key, key));
        setPartVisible("noCameraContainer", true);
        setPartVisible("cameraContainer", false);
        hideHint();
        setPartVisible("lblTapToConfigureContainer", false);
        setPreviewCamera(nullptr);
    }

    if (Microphone *mic = devices->DefaultMic()) {
        if (AudioVolumeControl *control = volumeControl())
            control->setVolume(mic->gain());
        hookMicrophone(mic);
    }
}

void BroadcastConfigurationWindow::hookMicrophone(Microphone *microphone)
{
    AudioVolumeControl *control = volumeControl();
    if (!control || m_hookedMicrophone == microphone)
        return;
    if (m_hookedMicrophone) {
        disconnect(m_levelHook);
        control->removeEventListener(m_gainHook);
        m_hookedMicrophone->release(this);
    }
    m_hookedMicrophone = microphone;
    m_gainHook =
        control->addEventListener(MicVolumeChanged::EVENT_MICVOLUMECHANGED, this, [this](Event &e) {
            auto *changed = dynamic_cast<MicVolumeChanged *>(&e);
            if (changed && m_hookedMicrophone)
                m_hookedMicrophone->setGain(changed->Volume());
        });
    m_levelHook =
        connect(microphone, &Microphone::activityLevelChanged, control,
                [control, microphone] { control->setActivityLevel(microphone->activityLevel()); });
    // The meter reads the microphone only while the screen is open.
    microphone->hold(this);
}

void BroadcastConfigurationWindow::endConfiguration()
{
    hideHint();
    setPreviewCamera(nullptr);
    if (m_hookedMicrophone) {
        disconnect(m_levelHook);
        m_hookedMicrophone->release(this);
        if (AudioVolumeControl *control = volumeControl()) {
            control->removeEventListener(m_gainHook);
            control->setActivityLevel(0);
        }
        m_hookedMicrophone = nullptr;
    }
}

// --- the hint --------------------------------------------------------------------------------

bool BroadcastConfigurationWindow::hintShown() const
{
    return m_tapToConfigureTimer && m_tapToConfigureTimer->isActive();
}

void BroadcastConfigurationWindow::showHint()
{
    setPartVisible("lblTapToConfigureContainer", true);
    setPartVisible("lblTapToConfigure", true);
    if (m_tapToConfigureTimer)
        m_tapToConfigureTimer->deleteLater();
    m_tapToConfigureTimer = new Timer(TapToConfigureMs, false, this);
    connect(m_tapToConfigureTimer, &Timer::timeout, this, [this] { hideHint(); });
    m_tapToConfigureTimer->start();
}

void BroadcastConfigurationWindow::hideHint()
{
    if (m_tapToConfigureTimer) {
        m_tapToConfigureTimer->stop();
        m_tapToConfigureTimer->deleteLater();
        m_tapToConfigureTimer = nullptr;
    }
    setPartVisible("lblTapToConfigureContainer", false);
    setPartVisible("lblTapToConfigure", false);
}

void BroadcastConfigurationWindow::helpTapped()
{
    m_helpTapped = true;
    hideHint();
    if (m_broadcastComponent && !m_broadcastComponent->showingMenu())
        m_broadcastComponent->showMenu();
}

// --- the preview's requests ------------------------------------------------------------------

void BroadcastConfigurationWindow::toggleCamera()
{
    setPreviewCamera(nullptr);
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    m_selectedCamera = m_showingFrontCamera ? m_backCamera : m_frontCamera;
    m_showingFrontCamera = !m_showingFrontCamera;
    setPreviewCamera(m_selectedCamera);
    devices->setDefaultCamera(m_selectedCamera);
    if (m_broadcastComponent)
        m_broadcastComponent->hideMenu();
    dispatchEvent(ToggleCameraEvent());
}

void BroadcastConfigurationWindow::onVideoMute(Event &event)
{
    event.stopPropagation();
    auto *mute = dynamic_cast<MuteStreamEvent *>(&event);
    if (!mute)
        return;
    if (mute->Muted()) {
        setPreviewCamera(nullptr);
        m_broadcastComponent->setAllowChangeCamera(false);
    } else {
        setPreviewCamera(m_selectedCamera);
        m_broadcastComponent->setAllowChangeCamera(m_frontCamera && m_backCamera);
    }
    dispatchEvent(MuteStreamEvent(mute->type(), mute->StreamName(), mute->Muted()));
}

void BroadcastConfigurationWindow::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiItem::itemChange(change, value);
    if (change == ItemParentHasChanged && !value.item)
        endConfiguration();
}

// --- sizing ----------------------------------------------------------------------------------

void BroadcastConfigurationWindow::updatePolish()
{
    UiItem::updatePolish();
    if (!m_previewSized)
        sizePreview();
}

void BroadcastConfigurationWindow::sizePreview()
{
    const QQuickItem *area = partItem(QStringLiteral("cameraContainer"));
    if (!area || area->width() <= 0 || area->height() <= 0)
        return;
    // Once, at the first layout: a body built at a later opening keeps the whole area.
    m_previewSized = true;
    if (!m_broadcastComponent)
        return;
    const qreal r = RoomContext::VideosAspectRatio();
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    qreal w = area->width();
    qreal h = area->height();
    if (r <= 0)
        return;
    if (w > h) {
        w = h * r;
        if (w > area->width()) {
            w = area->width() - 2 * p;
            h = w / r;
        }
    } else {
        h = w / r;
        if (h > area->height()) {
            h = area->height() - 2 * p;
            w = h * r;
        }
    }
    m_broadcastComponent->setSize(QSizeF(w, h));
}

} // namespace vz
