/*
 * Gives tests a player and its controls wired to the HTTP stream, and collects the board id of
 * each loading error the player raises. A test calls makeViews() first, then show(), and
 * dropViews() to end playback early.
 */
#pragma once

#include "platform/media/httpprogressivestream.h"
#include "platform/ui/viewfactory.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"
#include "whiteboard/video/videoresizeevents.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

// A shared video player and its overlay on the real HTTP stream, made as the board manager makes
// them for every video, with the loading errors they raised.
class HttpPlayerTest : public ::testing::Test {
protected:
    // The old player goes first because it was handed a raw pointer to the controls. The error
    // list is kept, so errors add up over repeated calls.
    void makeViews(const QString &board)
    {
        player.reset();
        controls.reset(ViewFactory::createBare<VideoPlayerControls>());
        player.reset(ViewFactory::createBare<VideoPlayerComponent>());
        player->setStreamFactory(media::HttpProgressiveStream::factory());
        player->WhiteboardId(board);
        player->setPlayerControls(controls.get());
        player->setSize(QSizeF(320, 240));
        player->on<NotifyVideoLoadingErrorEvent>(
            NotifyVideoLoadingErrorEvent::EVENT_NOTIFYVIDEOLOADINGERROR,
            [this](NotifyVideoLoadingErrorEvent &e) { errors << e.WhiteboardId(); });
    }
    // Stops the video while player and controls both still exist; calling it twice is harmless.
    void dropViews()
    {
        if (player)
            player->removeVideo();
        player.reset();
        controls.reset();
    }
    void show(const QString &address)
    {
        player->showVideo(QVariantMap{{QStringLiteral("url"), address},
                                      {QStringLiteral("currentTime"), 0},
                                      {QStringLiteral("playing"), false},
                                      {QStringLiteral("mutted"), false}});
    }

    // Declared before the player so that it is destroyed after it.
    std::unique_ptr<VideoPlayerControls> controls;
    std::unique_ptr<VideoPlayerComponent> player;
    QStringList errors;
};

} // namespace vz::test
