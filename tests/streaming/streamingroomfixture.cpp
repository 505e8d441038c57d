/*
 * Builds a room view out of bare items and drives its streaming controller directly, without
 * starting a server. SetUp creates the parts, completes the room and only then takes the
 * controller from it, so the add and remove helpers need a finished SetUp. They change the tiles
 * through the controller and keep the played-video and played-audio counts in RoomContext in step
 * by hand. Those counts are static state, which is why SetUp begins with a reset.
 */
#include "streamingroomfixture.h"

#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "streaming/streamingdevicesmanager.h"

namespace vz::test {

void StreamingRoomTest::SetUp()
{
    RoomContext::resetForTesting();
    AppStorageManager::Instance().setStorageDirectory(storage.path());
    StreamingDevicesManager::Instance()->setMicrophones({QStringLiteral("Built-in")});
    room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1024, 768));

    menu = new MainMenuWindow(room.get());
    menu->setObjectName(QStringLiteral("mainMenuWindow"));
    menu->completeBare();
    menu->setSize(QSizeF(1024, 68));
    // The room is 768 high and the menu 68, so 700 puts the menu on the bottom edge; the video
    // window below is 700 high and ends there.
    menu->setY(700);
    addPart("titleRow", menu)->setHeight(60);
    addPart("notifications", menu)->setSize(QSizeF(400, 40));
    entry = addPart("audioSubscribersContainer", menu);
    entry->setPosition(QPointF(40, 10));
    entry->setSize(QSizeF(40, 40));

    QQuickItem *container = addPart("windowsContainer", room.get());
    video = new StreammingWindow(container);
    video->setObjectName(QStringLiteral("videoWindow"));
    video->setSize(QSizeF(1024, 700));
    g1 = addPart("videosG1", video);
    g2 = addPart("videosG2", video);
    video->completeBare();
    addRoomParts();
    room->completeBare();
    controller = room->streamingController();
    ASSERT_NE(controller, nullptr);
    controller->initialize(true);
    menu->initializeMenu(768);
}

void StreamingRoomTest::TearDown()
{
    // The parts belong to the room's item tree, so menu, video, controller and the other raw
    // pointers must not be used after this.
    room.reset();
    StreamingDevicesManager::Instance()->setMicrophones({}, false);
    VirtualTime::flushPosted();
}

QQuickItem *StreamingRoomTest::addPart(const char *name, QQuickItem *parent)
{
    auto *item = new QQuickItem(parent);
    item->setObjectName(QLatin1String(name));
    return item;
}

VideoBroadcastWindow *StreamingRoomTest::addRemote(const QString &name)
{
    VideoBroadcastWindow *tile = controller->makeVideoBroadcastWindow();
    tile->setStreamName(name);
    // Counted before the insert, so the controller already sees this tile in the count; addOwn
    // counts only after its insert.
    RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() + 1);
    controller->insertStreamingWindowToUI(tile);
    return tile;
}

VideoBroadcastWindow *StreamingRoomTest::addOwn(const QString &name)
{
    VideoBroadcastWindow *tile = controller->makeVideoBroadcastWindow();
    tile->setStreamName(name);
    tile->setBroadcastMode(true);
    tile->setShowConfigButton(true);
    controller->insertOwnStreamingWindowToUI(tile);
    RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() + 1);
    return tile;
}

void StreamingRoomTest::removeVideo(const QString &name)
{
    RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() - 1);
    controller->deleteStreamingWindowFromUI(name + StreamingController::VIDEONAMESUFIX);
    controller->restoreAudioSubscribersWindow();
}

void StreamingRoomTest::removeAudio(const QString &name, bool publisher)
{
    RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() - 1);
    controller->removeAudioSubscriber(name, publisher);
}

QStringList StreamingRoomTest::names(const QQuickItem *group)
{
    QStringList shown;
    for (const QQuickItem *tile : group->childItems()) {
        // Cuts the suffix by length without checking for it: "a-Video" loses six characters and
        // gives "a". The order is that of the group's child items.
        QString name = tile->objectName();
        if (name == QLatin1String("audioSubscribersWindow"))
            name = QStringLiteral("L");
        else
            name.chop(StreamingController::VIDEONAMESUFIX.size());
        shown << name;
    }
    return shown;
}

} // namespace vz::test
