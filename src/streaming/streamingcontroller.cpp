#include "streamingcontroller.h"

#include "gateway/gateways/streaminggateway.h"
#include "platform/events/event.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "streammingwindow.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStreaming, "vz.streaming.controller")

namespace vz {

StreamingController::StreamingController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the streaming gateway's stream-list, new-stream, stream-removed,
    // stream-list-removed, stop-audio and stop-video notices (their handlers are the
    // streaming feature's).
    StreamingGateway &gateway = StreamingProxy();
    gateway.setCameraBandwidthKbps(cameraBandwidthKbps());
    gateway.setMicBandwidthKbps(micBandwidthKbps());
    gateway.setCameraFlashPermissionGiven(true);
    gateway.setMicrophoneFlashPermissionGiven(true);
}

StreamingController::~StreamingController() = default;

StreammingWindow *StreamingController::videoWindow() const
{
    return qobject_cast<StreammingWindow *>(room->videoWindow());
}

bool StreamingController::hasTiles() const
{
    return RoomContext::CurrentPlayingVideosCount() > 0;
}

void StreamingController::initialize(bool isPhone)
{
    calculateVideoSizes();
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    window->setSkinState(isPhone ? StreammingWindow::STATE_HORIZONTAL
                                 : StreammingWindow::STATE_VERTICAL);
    if (m_listenedVideoWindow != window) {
        m_listenedVideoWindow = window;
        window->addEventListener(StreammingWindow::EVENT_MINIMIZE, this,
                                 [this](Event &e) { videoWindowMinimizeHandler(e); });
        window->addEventListener(StreammingWindow::EVENT_MAXIMIZE, this,
                                 [this](Event &e) { videoWindowMaximizeHandler(e); });
    }
    if (hasTiles())
        window->dispatchEvent(isPhone ? StreammingWindow::EVENT_MAXIMIZE
                                      : StreammingWindow::EVENT_MINIMIZE);
}

void StreamingController::calculateVideoSizes()
{
    const CommonUIStyles *styles = CommonUIStyles::Instance();
    const qreal p = styles->BaseContainerPadding();
    const qreal s = styles->BaseElementSpacing();
    const qreal r = RoomContext::VideosAspectRatio();
    qreal titleRow = 0;
    if (MainMenuWindow *menu = room->mainMenuWindow()) {
        if (QQuickItem *row = menu->partItem(QStringLiteral("titleRow")))
            titleRow = row->height();
    }
    const qreal H = room->screenHeight() - titleRow - 2 * p;
    const qreal W = room->screenWidth() - 4 * p;
    if (H <= 0 || W <= 0 || r <= 0)
        return;

    // Two rows of three tiles across the screen at most.
    qreal maxH = (H - s) / 2 - 2 * p;
    qreal maxW = maxH * r;
    if ((maxW + 2 * p) * 3 + 2 * s > W) {
        maxW = (W - 2 * s) / 3 - 2 * p;
        maxH = maxW / r;
    }
    // Three rows of two tiles in half the width at least.
    qreal minH = (H - 2 * s) / 3 - 2 * p;
    qreal minW = minH * r;
    if ((minW + 2 * p) * 2 + s > W / 2) {
        minW = (W / 2 - s) / 2 - 2 * p;
        minH = minW / r;
    }
    RoomContext::setVideosMaxWidth(maxW);
    RoomContext::setVideosMaxHeight(maxH);
    RoomContext::setVideosMinWidth(minW);
    RoomContext::setVideosMinHeight(minH);
}

void StreamingController::videoWindowMinimizeHandler(Event &)
{
    // TODO: with tiles in the grid, resize and fade them as the window narrows.
    if (StreammingWindow *window = videoWindow())
        window->setSkinState(StreammingWindow::STATE_VERTICAL);
}

void StreamingController::videoWindowMaximizeHandler(Event &)
{
    // TODO: with tiles in the grid, fade them out, grow them and fade them in.
    if (StreammingWindow *window = videoWindow())
        window->setSkinState(StreammingWindow::STATE_HORIZONTAL);
}

void StreamingController::startBroadcasting()
{
    if (RoomContext::CurrentBroadcastStream())
        return;
    const auto &user = RoomContext::CurrentUser();
    if (!user || (!user->IsAllowedToBroadcastAudioAndVideo() && !user->IsAllowedToBroadcastAudio()))
        return;
    // TODO: publish the own camera and microphone under the user's broadcast id and add the
    // own tile or audio-only entry, once live streams exist.
    qCWarning(lcStreaming) << "publishing the own stream is not available yet";
}

void StreamingController::stopBroadcasting()
{
    if (!RoomContext::CurrentBroadcastStream())
        return;
    if (CurrentBroadcastWindow)
        RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() - 1);
    else
        RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() - 1);
    CurrentBroadcastWindow = nullptr;
    // TODO: detach the camera and the microphone and close the stream, once live streams exist.
    RoomContext::setCurrentBroadcastStream(nullptr);
    if (RoomContext::CurrentStreamingWindowsCount() == 0) {
        if (StreammingWindow *window = videoWindow())
            window->setNoStreamingsShown(true);
    }
}

void StreamingController::removeAllStreams()
{
    // TODO: close every played stream listed in CurrentPlayingStreams (but the shared
    // desktops) with its tile, once live streams exist.
    stopBroadcasting();
    if (StreammingWindow *window = videoWindow())
        window->setNoStreamingsShown(true);
}

void StreamingController::muteVideoBroadcast(bool muted)
{
    RoomContext::setVideoBroadcastMuted(muted);
    StreamingProxy().setVideoMutted(muted);
    // TODO: while broadcasting, detach or re-attach the camera and tell the server.
}

void StreamingController::muteAudioBroadcast(bool muted)
{
    RoomContext::setAudioBroadcastMuted(muted);
    StreamingProxy().setAudioMutted(muted);
    // TODO: while broadcasting, detach or re-attach the microphone and tell the server.
}

void StreamingController::toggleBroadcastingCamera()
{
    if (!RoomContext::CurrentBroadcastStream() || RoomContext::VideoBroadcastMuted())
        return;
    // TODO: re-attach the default camera to the stream and the own tile.
}

} // namespace vz
