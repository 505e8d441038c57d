/*
 * Runs the body of a video tile: the rounded mask, the mute flags and an overlay menu that exists
 * only while it is wanted. showMenu creates the menu, turns its clicks into events dispatched by
 * the body and starts a fade, after which menuFadedIn opens it. hideMenu closes it and fades it
 * out, and menuFadedOut releases it. The publisher name fades the opposite way. While the menu
 * exists, changes to the mute flags travel in both directions between it and the body.
 */
#include "videobroadcastcomponent.h"

#include "mutestreamevent.h"
#include "platform/ui/effect.h"
#include "platform/ui/viewfactory.h"
#include "shell/commons/commonuistyles.h"
#include "tilemaskshape.h"
#include "togglecameraevent.h"
#include "videomenucomponent.h"

namespace vz {

namespace {

QUrl image(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Streaming/images/%1.png").arg(QLatin1String(name)));
}

} // namespace

VideoBroadcastComponent::VideoBroadcastComponent(QQuickItem *parent) : UiItem(parent) {}

VideoBroadcastComponent::~VideoBroadcastComponent() = default;

QUrl VideoBroadcastComponent::iconWitheMicOn()
{
    return image("mic_on");
}
QUrl VideoBroadcastComponent::iconWitheMicOff()
{
    return image("mic_off");
}
QUrl VideoBroadcastComponent::iconMicOn()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Room/Ui/images/mic.png"));
}
// Returns the same picture as iconWitheMicOff, whereas the two mic-on icons come from different
// files.
QUrl VideoBroadcastComponent::iconMicOff()
{
    return image("mic_off");
}
QUrl VideoBroadcastComponent::iconVolumeOff()
{
    return image("audio_off");
}
QUrl VideoBroadcastComponent::iconWebcamOff()
{
    return image("webcam_off");
}
QUrl VideoBroadcastComponent::iconLoading()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Commons/images/iconLoading.png"));
}

int VideoBroadcastComponent::fadeDuration()
{
    return CommonUIStyles::FastAnimationDuration;
}

void VideoBroadcastComponent::partsReady()
{
    UiItem::partsReady();
    m_videoHolder = partItem(QStringLiteral("videoHolder"));
    m_videoMaskHolder = partItem(QStringLiteral("videoMaskHolder"));
    m_nameContainer = partItem(QStringLiteral("participantNameContainer"));
    if (m_videoHolder) {
        connect(m_videoHolder, &QQuickItem::widthChanged, this,
                &VideoBroadcastComponent::rebuildMask);
        connect(m_videoHolder, &QQuickItem::heightChanged, this,
                &VideoBroadcastComponent::rebuildMask);
        // The size signals fire only on later changes, so the first mask has to be built here.
        rebuildMask();
    }
}

void VideoBroadcastComponent::rebuildMask()
{
    if (!m_videoHolder || !m_videoMaskHolder)
        return;
    const qreal radius = CommonUIStyles::Instance()->BaseContainerRadius() * 0.5;
    // Each call builds a new shape, so the radius is read again from the styles every time the
    // holder changes size.
    auto *shape = new TileMaskShape(radius, m_videoMaskHolder);
    shape->setSize(m_videoHolder->size());
    QQuickItem *holder = m_videoHolder;
    // The shape is the context object of both connections, so they end when it is deleted.
    connect(holder, &QQuickItem::widthChanged, shape,
            [shape, holder] { shape->setWidth(holder->width()); });
    connect(holder, &QQuickItem::heightChanged, shape,
            [shape, holder] { shape->setHeight(holder->height()); });
    // deleteLater alone would leave the old shape in the mask holder until the event loop runs, so
    // it is detached at once and only the new one counts.
    if (m_maskShape) {
        m_maskShape->setParentItem(nullptr);
        m_maskShape->deleteLater();
    }
    m_maskShape = shape;
}

void VideoBroadcastComponent::setStreamName(const QString &name)
{
    // The name is sent with the mute events to tell which stream they concern; changing it raises
    // no signal.
    m_streamPublishedName = name;
}

void VideoBroadcastComponent::setPublisherName(const QString &name)
{
    if (m_publisherName == name)
        return;
    m_publisherName = name;
    Q_EMIT publisherNameChanged();
}

void VideoBroadcastComponent::setVideoMutedByClient(const bool &muted)
{
    // The menu gets the value before the comparison below, so it is brought into line even when
    // the body's own flag already matches.
    if (m_menu)
        m_menu->setVideoMutedByClient(muted);
    if (m_videoMutedByClient == muted)
        return;
    m_videoMutedByClient = muted;
    Q_EMIT VideoMutedByClientChanged();
}

void VideoBroadcastComponent::setAudioMutedByClient(const bool &muted)
{
    // Passed on before the comparison for the same reason as the video flag.
    if (m_menu)
        m_menu->setAudioMutedByClient(muted);
    if (m_audioMutedByClient == muted)
        return;
    m_audioMutedByClient = muted;
    Q_EMIT AudioMutedByClientChanged();
}

// Creates a menu from a snapshot of the body's flags and size. Later size changes reach it through
// the connections made in showMenu, and later mute changes through the two mute setters.
VideoMenuComponent *VideoBroadcastComponent::makeMenu()
{
    // The flags in the order the menu takes them; it starts transparent and covers the body.
    const QVariantMap initial{
        {QStringLiteral("audioMutedByClient"), AudioMutedByClient()},
        {QStringLiteral("videoMutedByClient"), VideoMutedByClient()},
        {QStringLiteral("showingCamera"), ShowingCamera()},
        {QStringLiteral("showConfigButton"), ShowConfigButton()},
        {QStringLiteral("broadcastMode"), BroadcastMode()},
        {QStringLiteral("allowChangeCamera"), AllowChangeCamera()},
        {QStringLiteral("opacity"), 0.0},
        {QStringLiteral("width"), width()},
        {QStringLiteral("height"), height()},
    };
    return ViewFactory::createSkinnedOrBare<VideoMenuComponent>(
        this, SKINS_URI, QStringLiteral("VideoMenuComponent"), initial, this);
}

void VideoBroadcastComponent::showMenu()
{
    // A menu that is still fading out also counts as present, so a call during the fade-out does
    // nothing; a new menu can be made only after menuFadedOut has cleared the pointer.
    if (m_menu)
        return;
    VideoMenuComponent *menu = makeMenu();
    m_menu = menu;
    // The menu covers the body and follows its size.
    connect(this, &QQuickItem::widthChanged, menu, [this, menu] { menu->setWidth(width()); });
    // With the menu as context object, the size connections disappear together with it.
    connect(this, &QQuickItem::heightChanged, menu, [this, menu] { menu->setHeight(height()); });

    menu->addEventListener(VideoMenuComponent::BACKMENUCLICK, this,
                           [this](Event &) { hideMenu(); });
    menu->addEventListener(VideoMenuComponent::VIDEOMUTECLICK, this, [this](Event &) {
        dispatchEvent(MuteStreamEvent(MuteStreamEvent::EVENT_MUTEVIDEO, m_streamPublishedName,
                                      VideoMutedByClient()));
    });
    menu->addEventListener(VideoMenuComponent::AUDIOMUTECLICK, this, [this](Event &) {
        dispatchEvent(MuteStreamEvent(MuteStreamEvent::EVENT_MUTEAUDIO, m_streamPublishedName,
                                      AudioMutedByClient()));
    });
    menu->addEventListener(VideoMenuComponent::TOGGLECAMERACLICK, this,
                           [this](Event &) { dispatchEvent(ToggleCameraEvent()); });
    menu->addEventListener(VideoMenuComponent::OPENCONFIGCLICK, this,
                           [this](Event &) { dispatchEvent(EVENT_OPENBROADCASTCONFIG); });
    // The body follows the menu's flags at once: the menu changes a flag before it raises its
    // click, so the body's mute event carries the new state.
    connect(menu, &VideoMenuComponent::VideoMutedByClientChanged, this,
            [this, menu] { setVideoMutedByClient(menu->VideoMutedByClient()); });
    connect(menu, &VideoMenuComponent::AudioMutedByClientChanged, this,
            [this, menu] { setAudioMutedByClient(menu->AudioMutedByClient()); });

    menu->setOpacity(0);
    menu->setZ(100);
    Effect *fade = fadeIn(menu);
    m_menuFade = fade;
    // Connected before the effect starts, so that its end cannot be missed.
    connect(fade, &Effect::effectEnd, this, &VideoBroadcastComponent::menuFadedIn);
    fade->playOnce();
    if (ShowPublisherName() && m_nameContainer) {
        // A name fade may still be running from the last hideMenu; two effects working on the same
        // opacity would fight each other.
        stopEffect(m_nameFade);
        m_nameFade = fadeOut(m_nameContainer);
        m_nameFade->playOnce();
    }
    Q_EMIT menuChanged();
}

// Opens the menu once it is fully visible, so taps do not count during the fade-in. The menu may
// be gone by then, hence the check.
void VideoBroadcastComponent::menuFadedIn()
{
    if (m_menu)
        m_menu->setOpen(true);
}

void VideoBroadcastComponent::hideMenu()
{
    // The flag stops a second call during the fade-out from starting another fade, which would run
    // menuFadedOut twice.
    if (!m_menu || m_menuFadingOut)
        return;
    m_menuFadingOut = true;
    // Taps stop counting the moment the fade-out starts.
    m_menu->setOpen(false);
    // If the menu is hidden while still fading in, that effect has to stop: it would push the
    // opacity back up, and its end would call menuFadedIn and open the menu again.
    stopEffect(m_menuFade);
    Effect *fade = fadeOut(m_menu);
    m_menuFade = fade;
    connect(fade, &Effect::effectEnd, this, &VideoBroadcastComponent::menuFadedOut);
    fade->playOnce();
    if (ShowPublisherName() && m_nameContainer) {
        stopEffect(m_nameFade);
        m_nameFade = fadeIn(m_nameContainer);
        m_nameFade->playOnce();
    }
}

void VideoBroadcastComponent::menuFadedOut()
{
    VideoMenuComponent *menu = m_menu;
    // The members are reset before menuChanged is emitted, so a listener finds no menu and may
    // call showMenu right away.
    m_menu = nullptr;
    m_menuFadingOut = false;
    if (menu) {
        // Detaching removes the menu from the scene immediately, while the object itself is
        // deleted later from the event loop.
        menu->setParentItem(nullptr);
        menu->deleteLater();
    }
    Q_EMIT menuChanged();
}

// Takes the pointer by reference so that the caller's member is null afterwards; a null effect is
// accepted. Deletion is deferred because the call may come from within a signal.
void VideoBroadcastComponent::stopEffect(QPointer<Effect> &effect)
{
    if (effect) {
        effect->stop();
        effect->deleteLater();
    }
    effect = nullptr;
}

Effect *VideoBroadcastComponent::fadeIn(QQuickItem *target)
{
    return Effect::fade(target, 1, fadeDuration());
}

Effect *VideoBroadcastComponent::fadeOut(QQuickItem *target)
{
    return Effect::fade(target, 0, fadeDuration());
}

} // namespace vz
