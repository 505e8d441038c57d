/*
 * Turns taps on four quadrants into flag changes and plain events, and works out the sizes and
 * texts the skin shows. A tap enters through quadrantTapped(), which checks that the menu is open
 * and the quadrant usable, updates the flags and then dispatches. Flag changes are relayed as
 * labelsChanged, so bindings on the derived values read them again. Layout runs apart from this,
 * once the parts are ready and on later resizes.
 */
#include "videomenucomponent.h"

#include "platform/i18n/texts.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"

#include <algorithm>

namespace vz {

namespace {

QString text(const char *key)
{
    return Texts::Instance()->textOr(textKey(key), QString());
}

} // namespace

VideoMenuComponent::VideoMenuComponent(QQuickItem *parent) : UiItem(parent)
{
    // The label texts and secondQuadrantOffered are computed from these flags and share one notify
    // signal; a new flag that affects them must join this list.
    for (auto signal :
         {&VideoMenuComponent::AudioMutedByClientChanged,
          &VideoMenuComponent::VideoMutedByClientChanged, &VideoMenuComponent::ShowingCameraChanged,
          &VideoMenuComponent::ShowConfigButtonChanged, &VideoMenuComponent::BroadcastModeChanged,
          &VideoMenuComponent::AllowChangeCameraChanged})
        connect(this, signal, this, &VideoMenuComponent::labelsChanged);
}

VideoMenuComponent::~VideoMenuComponent() = default;

// The "config" picture lives among the Room images; other names resolve to the Streaming images,
// so "mic_on" gives a path ending in Streaming/images/mic_on.png.
QUrl VideoMenuComponent::icon(const char *name)
{
    if (qstrcmp(name, "config") == 0)
        return QUrl(QStringLiteral("qrc:/Vantrelzym/Room/Ui/images/config.png"));
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Streaming/images/%1.png").arg(QLatin1String(name)));
}

void VideoMenuComponent::partsReady()
{
    UiItem::partsReady();
    refreshContentSizeAndPosition();
}

void VideoMenuComponent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    UiItem::geometryChange(newGeometry, oldGeometry);
    // Resizes before completion are skipped because partsReady() does the first layout; a pure
    // move changes no size and needs none.
    if (isViewComplete() && newGeometry.size() != oldGeometry.size())
        refreshContentSizeAndPosition();
}

void VideoMenuComponent::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    Q_EMIT isOpenChanged();
}

bool VideoMenuComponent::secondQuadrantOffered() const
{
    // The configuration button is offered whatever the camera state, while switching the camera
    // also needs permission and an unmuted video.
    return BroadcastMode() &&
           (ShowConfigButton() || (AllowChangeCamera() && !VideoMutedByClient()));
}

void VideoMenuComponent::quadrantTapped(int quadrant)
{
    if (!m_open)
        return;
    switch (quadrant) {
    case First:
        if (!ShowingCamera())
            return;
        // Flags change before the event goes out, so a listener reading them sees the new state. A
        // tap on an unmuted video sets VideoMutedByClient to true and AllowChangeCamera to false,
        // then dispatches.
        setVideoMutedByClient(!VideoMutedByClient());
        setAllowChangeCamera(!VideoMutedByClient());
        dispatchEvent(VIDEOMUTECLICK);
        break;
    case Second:
        if (!secondQuadrantOffered())
            return;
        // Configuration wins when both actions are possible, matching the label from
        // secondLabelText().
        dispatchEvent(ShowConfigButton() ? OPENCONFIGCLICK : TOGGLECAMERACLICK);
        break;
    case Third:
        setAudioMutedByClient(!AudioMutedByClient());
        dispatchEvent(AUDIOMUTECLICK);
        break;
    case Fourth:
        dispatchEvent(BACKMENUCLICK);
        break;
    default:
        break;
    }
}

QString VideoMenuComponent::firstLabelText() const
{
    // Without a camera picture the label reads as unmute, whatever the client flag says.
    return text(!ShowingCamera() || VideoMutedByClient() ? "message.video.unmute"
                                                         : "message.video.mute");
}

QString VideoMenuComponent::secondLabelText() const
{
    return text(ShowConfigButton() ? "message.video.config" : "message.video.switchCamera");
}

QString VideoMenuComponent::thirdLabelText() const
{
    return text(AudioMutedByClient() ? "message.video.unmute" : "message.video.mute");
}

QString VideoMenuComponent::fourthLabelText() const
{
    return text("message.video.goBack");
}

void VideoMenuComponent::refreshContentSizeAndPosition()
{
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    const bool phone = device && device->IsPhone();
    // The size is 11% of one row's height, at least 9: a menu 200 high gives 0.11 * 100 = 11, one
    // 120 high gives 6.6 and so 9. The phone factor applies after this minimum, so the second
    // label can drop to 8.55.
    m_labelFontSize = std::max<qreal>(9, 0.11 * (height() / 2));
    m_secondLabelFontSize = phone ? 0.95 * m_labelFontSize : m_labelFontSize;

    const qreal padding = CommonUIStyles::Instance()->BaseContainerPadding();
    static const char *const areas[][3] = {
        {"iconVideoContainer", "muteVideoIcon", "first_quadrant_label"},
        {"iconConfigChangeContainer", "iconConfigChange", "second_quadrant_label"},
        {"iconAudioContainer", "muteAudioIcon", "third_quadrant_label"},
        {"iconReturnContainer", "iconReturn", "fourth_quadrant_label"},
    };
    for (const auto &names : areas) {
        QQuickItem *area = partItem(QLatin1String(names[0]));
        // A skin may leave out an area, picture or label; the rest is still laid out.
        if (!area)
            continue;
        if (QQuickItem *picture = partItem(QLatin1String(names[1]))) {
            // One factor in both directions: the width becomes 0.7 of the area's shorter side.
            const qreal width = 0.7 * std::min(area->width(), area->height());
            // An area of 100 by 60 gives a width of 42, and a picture of 40 by 20 then becomes 42
            // by 21. With no implicit size the ratio falls back to 1, a square.
            const qreal w0 = picture->implicitWidth();
            const qreal h0 = picture->implicitHeight();
            const qreal ratio = w0 > 0 && h0 > 0 ? h0 / w0 : 1;
            picture->setSize(QSizeF(width, width * ratio));
        }
        if (QQuickItem *label = partItem(QLatin1String(names[2])))
            label->setY(area->height() - padding);
    }
    // The font sizes have no signal of their own, so bindings learn of them here.
    Q_EMIT labelsChanged();
}

} // namespace vz
