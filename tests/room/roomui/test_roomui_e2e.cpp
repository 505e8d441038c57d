// The room UI against build/bin/roomsim over loopback, driven by mouse input on an offscreen
// window as a person drives the desktop client: the main menu opened with a click on its
// title bar, the raise-hand entry, a teacher's recording entry with the border and the dot
// that follow the server's recording notices, and a mouse drag that swipes the columns.
#include "gateway/entities/userdto.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/mainmenuactions.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "roomparts.h"
#include "shell/join/qstringprinter.h"
#include "support/roomendtoend.h"

#include <QJsonArray>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

constexpr int W = 1024;
constexpr int H = 768;

class RoomUiEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        window.resize(W, H);
        makeRoom(W, H, window.contentItem());
        parts.build(room.get(), W, H);
        border =
            barePart<RecordingComponent>(room.get(), "recordingComponent", {.size = QSizeF(W, H)});
        completeRoom();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static QJsonObject roomFile()
    {
        const QJsonObject room{{QStringLiteral("eventKey"), QStringLiteral("ui-room")},
                               {QStringLiteral("roles"), QJsonObject{{QStringLiteral("Ana Teacher"),
                                                                      QStringLiteral("teacher")}}}};
        return {{QStringLiteral("rooms"), QJsonArray{room}}};
    }

    void click(QPointF at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(&window, (from + (to - from) * i / 5.0).toPoint(), 10);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to.toPoint(), 10);
    }
    // Until the menu has moved, it takes no presses.
    bool menuSettled() const
    {
        MainMenuActions *actions = room->uiController()->menuActions();
        return RoomsimFixture::waitFor([actions] { return actions->takesMenuPresses(); });
    }
    void openMenu()
    {
        ASSERT_TRUE(menuSettled());
        ASSERT_FALSE(RoomContext::IsMainMenuVisible());
        click({W / 2.0, H - RoomParts::TitleHeight / 2});
        ASSERT_TRUE(RoomContext::IsMainMenuVisible());
        ASSERT_TRUE(menuSettled());
        ASSERT_TRUE(qFuzzyCompare(parts.menu->y(), H - RoomParts::MenuHeight));
    }

    QQuickWindow window;
    RoomParts parts;
    RecordingComponent *border = nullptr;
};

} // namespace

TEST_F(RoomUiEndToEnd, RaisingTheHandSendsTheClientIdAndTheNewState)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.171"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Zor Deru"));
    ASSERT_TRUE(RoomContext::CurrentUser());
    const QString clientId = RoomContext::CurrentUser()->ClientId();

    openMenu();
    click(parts.entryCentre(3));
    EXPECT_TRUE(RoomContext::HandRaised());
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return calls(roomsim, "conference.raiseHand").size() == 1; }));
    EXPECT_EQ(calls(roomsim, "conference.raiseHand").first().value("args").toArray(),
              (QJsonArray{clientId, true}));

    ASSERT_TRUE(RoomsimFixture::waitFor([] { return !RoomContext::IsMainMenuVisible(); }));
    openMenu();
    click(parts.entryCentre(3));
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return calls(roomsim, "conference.raiseHand").size() == 2; }));
    EXPECT_EQ(calls(roomsim, "conference.raiseHand").at(1).value("args").toArray(),
              (QJsonArray{clientId, false}));
}

TEST_F(RoomUiEndToEnd, ATeachersRecordingToggleWithBorderAndDot)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.172"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(RoomContext::CurrentUser() && RoomContext::CurrentUser()->IsTeacher());

    openMenu();
    click(parts.entryCentre(0));
    click(parts.entryCentre(0));
    EXPECT_TRUE(RoomContext::IsMainMenuVisible()) << "the recording entry keeps the menu open";
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return calls(roomsim, "recording.startRecording").size() == 1; }));

    // The server's notice: the menu closes, the border flashes, then the dot shows.
    ASSERT_TRUE(RoomsimFixture::waitFor([] { return RoomContext::IsRecording(); }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return border->RecordingBorderVisible(); }));
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
    EXPECT_FALSE(parts.menu->showRecordingNotificacion());
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return parts.menu->showRecordingNotificacion(); }, 8000));
    EXPECT_FALSE(border->RecordingBorderVisible());
    EXPECT_EQ(calls(roomsim, "recording.startRecording").size(), 1)
        << "the second tap came while the request was on its way";

    // Stopping hides the dot at once when the notice comes.
    openMenu();
    click(parts.entryCentre(0));
    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return calls(roomsim, "recording.stopRecording").size() == 1; }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !parts.menu->showRecordingNotificacion(); }));
    EXPECT_FALSE(RoomContext::IsRecording());
}

TEST_F(RoomUiEndToEnd, AMouseDragSwipesTheColumns)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.173"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Zor Deru"));
    ASSERT_EQ(room->centerWindow(), parts.video);

    // A drag towards the left over the video window shows the board in full.
    drag({W * 0.25, H / 2.0}, {W * 0.05, H / 2.0});
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return room->centerWindow() == parts.board && parts.columns[1]->width() == W &&
               parts.container->x() == -parts.columns[0]->width();
    }));
    // A drag up from the bottom band opens the menu; a drag down closes it again.
    drag({W / 2.0, H - 20.0}, {W / 2.0, H - 200.0});
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    ASSERT_TRUE(menuSettled());
    drag({W / 2.0, H - 200.0}, {W / 2.0, H - 20.0});
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
}
