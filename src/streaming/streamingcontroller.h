#pragma once

#include "room/controllers/basecontroller.h"

#include <QPointer>

class QQuickItem;

namespace vz {

class Event;
class StreammingWindow;

// The room's controller for audio and video: the own broadcast, every played stream and the
// tiles of the video window. Made first of the room controllers.
//
// What is built so far is what the room frame calls: initialize() with the tile sizes and the
// video window's state, the minimise and maximise reactions, and the broadcast operations as
// far as they keep the shared room state; publishing, playing and the tile grid come with the
// streaming feature.
class StreamingController : public BaseController {
    Q_OBJECT
public:
    explicit StreamingController(RoomComponent *room);
    ~StreamingController() override;

    // The own stream description's bandwidths: 12200 bytes per second times 8 divided by 1000,
    // and the microphone rate times 2.
    static constexpr double cameraBandwidthKbps() { return 12200.0 * 8 / 1000; }
    static constexpr double micBandwidthKbps() { return 11 * 2; }

    // At every room layout: the tile sizes, the video window's state ("horizontal" on a phone,
    // "vertical" on a tablet), its "minimize"/"maximize" listeners, and tiles brought to it.
    void initialize(bool isPhone);
    // The four tile sizes into RoomContext (VideosMax/MinWidth/Height), from the room's size,
    // the menu's title row, the padding, the spacing and VideosAspectRatio.
    void calculateVideoSizes();

    void videoWindowMinimizeHandler(Event &event);
    void videoWindowMaximizeHandler(Event &event);

    void startBroadcasting();
    void stopBroadcasting();
    void removeAllStreams();
    void muteVideoBroadcast(bool muted);
    void muteAudioBroadcast(bool muted);
    void toggleBroadcastingCamera();

    // The own video tile while the user broadcasts with video, else none.
    QPointer<QQuickItem> CurrentBroadcastWindow;

private:
    StreammingWindow *videoWindow() const;
    bool hasTiles() const;

    QPointer<StreammingWindow> m_listenedVideoWindow;
};

} // namespace vz
