#include "room/events/changewallpaperevent.h"
#include "room/events/connectionparameterserrorevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/leavingroomevent.h"
#include "room/events/successexitroomevent.h"

#include "platform/events/eventdispatcher.h"

#include <gtest/gtest.h>

using namespace vz;

TEST(RoomEvents, TypeStringsAndPayloads)
{
    EXPECT_EQ(RoomEvent::EVENT_CONNECTINGTOROOM, "connectingToRoom");
    EXPECT_EQ(RoomEvent::EVENT_SUCCESSENTERROOM, "successEnterRoom");
    EXPECT_EQ(RoomEvent::EVENT_CANTCONNECTTOROOM, "cantConnectToRoom");
    EXPECT_EQ(RoomEvent::EVENT_DISPLAYNAMEMISSING, "displayNameMissing");

    EXPECT_EQ(LeavingRoomEvent().type(), "leavingRoom");
    EXPECT_EQ(ConnectionParametersErrorEvent().type(), "connectionParametersErrorEvent");

    SuccessExitRoomEvent exit("https://example.test/survey");
    EXPECT_EQ(exit.type(), "successExitRoom");
    EXPECT_EQ(exit.SurveyURL(), "https://example.test/survey");
    EXPECT_TRUE(SuccessExitRoomEvent(QString()).SurveyURL().isNull());

    ExitRoomDueErrorEvent error("Connection lost");
    EXPECT_EQ(error.type(), "exitRoomDueError");
    EXPECT_EQ(error.Message(), "Connection lost");

    ChangeWallpaperEvent wallpaper{QString()};
    EXPECT_EQ(wallpaper.type(), "changeWallpaper");
    EXPECT_TRUE(wallpaper.WallpaperURL().isNull());

    // None of the room events bubbles: the shell listens on the room view itself.
    const Event *events[] = {&exit, &error, &wallpaper};
    for (const Event *e : events)
        EXPECT_FALSE(e->bubbles());
}
