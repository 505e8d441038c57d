#pragma once

#include "platform/time/virtualtime.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streammingwindow.h"
#include "streaming/videobroadcastwindow.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

// A bare 1024 x 768 room view with the parts the streaming controller touches, as the skins
// declare them: the video window with its two groups, the main menu with its title row (60 high)
// and its audio-subscribers entry, laid out as on a phone. Tiles are made and counted as the
// broadcast and the remote streams make them.
class StreamingRoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Bare parts a fixture adds to the room view before it completes.
    virtual void addRoomParts() {}

    QQuickItem *addPart(const char *name, QQuickItem *parent);

    // A remote tile named name + "-Video" entering the grid, counted as a played video.
    VideoBroadcastWindow *addRemote(const QString &name);
    // The own tile entering first.
    VideoBroadcastWindow *addOwn(const QString &name);
    // A video stream removed: uncounted, its tile leaves, the list comes back when due.
    void removeVideo(const QString &name);
    void removeAudio(const QString &name, bool publisher = false);

    // The group's tiles by short name ("a" for "a-Video", "L" for the audio-only list).
    static QStringList names(const QQuickItem *group);

    VirtualTime vt{1};
    QTemporaryDir storage;
    std::unique_ptr<RoomComponent> room;
    MainMenuWindow *menu = nullptr;
    QQuickItem *entry = nullptr;
    StreammingWindow *video = nullptr;
    QQuickItem *g1 = nullptr;
    QQuickItem *g2 = nullptr;
    StreamingController *controller = nullptr;
};

} // namespace vz::test
