#include "roomuifixture.h"

#include "gateway/entities/userdto.h"
#include "gateway/fakenetconnection.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/zymgateway.h"
#include "room/context/roomcontext.h"
#include "room/controllers/mainmenuactions.h"
#include "room/controllers/swipegestureevent.h"
#include "room/controllers/swipegesturesource.h"

#include <QJsonObject>

#include "shell/join/qstringprinter.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

constexpr qreal W = 1000;
constexpr qreal H = 700;
// The menu is 260 high with a 60 high title row: closed at 640, open at 440.
constexpr qreal ClosedY = H - 60;
constexpr qreal OpenY = H - 260;

class MainMenuActionsTest : public RoomUiFixture {
protected:
    void SetUp() override
    {
        RoomUiFixture::SetUp();
        ZymGateway::Instance().close();
        ZymGateway::Instance().setConnectionFactory(connections.factory());
    }
    void TearDown() override
    {
        actions.reset();
        source.reset();
        ZymGateway::Instance().close();
        RoomUiFixture::TearDown();
    }

    void make(bool phone = false)
    {
        makeRoom(phone, W, H);
        menu->initializeMenu(H);
        source = std::make_unique<SwipeGestureSource>(room.get());
        MainMenuActions::Openers openers;
        openers.exitPopup = [this] { opened << "exit"; };
        openers.helpPopup = [this] { opened << "help"; };
        openers.broadcastConfig = [this] { opened << "config"; };
        actions = std::make_unique<MainMenuActions>(room.get(), source.get(), openers);
    }
    void connect()
    {
        ZymGateway::Instance().connectToServer(
            std::make_shared<ConnectionParameters>(
                QStringLiteral("media.example.test"), QStringLiteral("app"),
                QStringLiteral("en-US"), QStringLiteral("ext"), QStringLiteral("inst"),
                QStringLiteral("event"), QStringLiteral("Zez"), QStringLiteral("tok")),
            10000, QStringLiteral("test"));
        connections.last()->accept();
    }
    void user(bool teacher)
    {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("c-7")},
            {QStringLiteral("isTeacher"), teacher},
        }));
    }
    // The calls sent on the connection, with their arguments.
    QStringList calls() const
    {
        QStringList out;
        if (connections.count() == 0)
            return out;
        for (const auto &call : connections.lastRecord().calls) {
            if (call.method == QLatin1String("enterEventRoom"))
                continue;
            QStringList args;
            for (const amf::Value &a : call.args)
                args << (a.isBool() ? (a.toBool() ? "true" : "false") : a.toString());
            out << call.method + (args.isEmpty() ? "" : "(" + args.join(',') + ")");
        }
        return out;
    }
    void tap(QPointF at)
    {
        source->pointerPressed(at);
        source->pointerReleased(at);
    }
    void settle() { vt.advance(250); }
    QPointF entryAt(int index) const { return {qreal(10 + index * 70 + 30), menu->y() + 130}; }

    FakeConnectionFactory connections;
    std::unique_ptr<SwipeGestureSource> source;
    std::unique_ptr<MainMenuActions> actions;
    QStringList opened;
};

} // namespace

TEST_F(MainMenuActionsTest, TapsOpenAndCloseTheMenu)
{
    make();
    ASSERT_EQ(menu->y(), ClosedY);

    // A tap on the closed menu's title bar opens it; the blackout shows at once.
    tap({W / 2, ClosedY + 20});
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    EXPECT_TRUE(blackOut->isVisible());
    EXPECT_TRUE(actions->isMoving());
    vt.advance(100);
    // A tap on the blackout while the menu still moves does nothing.
    tap({W / 2, 100});
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    settle();
    EXPECT_EQ(menu->y(), OpenY);
    EXPECT_NEAR(blackOut->opacity(), 0.8, 1e-6);

    // A tap on the blackout closes it; the blackout vanishes at once.
    tap({W / 2, 100});
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
    EXPECT_FALSE(blackOut->isVisible());
    settle();
    EXPECT_EQ(menu->y(), ClosedY);

    // Open again, then a tap anywhere on the open menu closes it.
    tap({W / 2, ClosedY + 20});
    settle();
    tap({W - 100, OpenY + 220});
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
}

TEST_F(MainMenuActionsTest, PressesWhileTheMenuMovesAreIgnored)
{
    make();
    tap({W / 2, ClosedY + 20});
    vt.advance(50);
    // The menu is on its way up: a press and release on it neither toggles nor counts later.
    const QPointF onMenu{W / 2, menu->y() + 30};
    source->pointerPressed(onMenu);
    EXPECT_FALSE(actions->menuMouseDown());
    source->pointerReleased(onMenu);
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    settle();
    EXPECT_TRUE(actions->takesMenuPresses());
}

TEST_F(MainMenuActionsTest, AudioParticipantsEntryKeepsItsPress)
{
    make();
    menu->addAudioSubscribersToMenu();
    tap({30, ClosedY + 30});
    EXPECT_FALSE(RoomContext::IsMainMenuVisible()) << "the entry's press does not toggle the menu";
    menu->hideAudioSubscribersFromMenu();
    tap({30, ClosedY + 30});
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
}

TEST_F(MainMenuActionsTest, VerticalSwipeThresholds)
{
    struct Row {
        const char *name;
        bool phone;
        bool open;
        int offsetY;
        qreal y;
        bool popup;
        bool toggles;
    };
    const Row rows[] = {
        {"phone, up in the lower half", true, false, -1, 360, false, true},
        {"phone, up exactly at half", true, false, -1, 350, false, true},
        {"phone, up in the upper half", true, false, -1, 340, false, false},
        {"phone, down while open", true, true, 1, 500, false, true},
        {"phone, up while open", true, true, -1, 500, false, false},
        {"phone, down while closed", true, false, 1, 500, false, false},
        {"tablet, up inside the menu's band", false, false, -1, 450, false, true},
        {"tablet, up above the band", false, false, -1, 430, false, false},
        {"tablet, down on the open menu", false, true, 1, 600, false, true},
        {"a pop-up shows", false, false, -1, 650, true, false},
        {"horizontal", false, false, 0, 650, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        make(r.phone);
        if (r.open) {
            actions->showMainMenu();
            settle();
        }
        RoomContext::setIsShowingPopUp(r.popup);
        SwipeGestureEvent swipe(r.offsetY == 0 ? 1 : 0, r.offsetY, QPointF(W / 2, r.y));
        actions->handleVerticalSwipe(swipe);
        EXPECT_EQ(RoomContext::IsMainMenuVisible(), r.open != r.toggles);
    }
}

TEST_F(MainMenuActionsTest, RecordingEntry)
{
    make();
    connect();
    user(true);
    tap({W / 2, ClosedY + 20});
    settle();

    // Two quick taps of a teacher send one request; the menu stays open.
    tap(entryAt(0));
    tap(entryAt(0));
    EXPECT_EQ(calls(), QStringList{"recording.startRecording"});
    EXPECT_TRUE(RoomContext::IsPendingRecording());
    EXPECT_TRUE(RoomContext::RecordingActionByUser());
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());

    // Once the server answered, the next tap stops it.
    RoomContext::setIsPendingRecording(false);
    RoomContext::setIsRecording(true);
    tap(entryAt(0));
    EXPECT_EQ(calls(), (QStringList{"recording.startRecording", "recording.stopRecording"}));
}

TEST_F(MainMenuActionsTest, RecordingEntryDoesNothingForOthers)
{
    make();
    connect();
    user(false);
    tap({W / 2, ClosedY + 20});
    settle();
    tap(entryAt(0));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(RoomContext::IsPendingRecording());
    EXPECT_FALSE(RoomContext::RecordingActionByUser());
    EXPECT_TRUE(RoomContext::IsMainMenuVisible()) << "the menu stays open";
}

TEST_F(MainMenuActionsTest, RaiseHandSendsTheNewState)
{
    make();
    connect();
    user(false);
    tap({W / 2, ClosedY + 20});
    settle();
    tap(entryAt(3));
    EXPECT_TRUE(RoomContext::HandRaised());
    EXPECT_FALSE(RoomContext::IsMainMenuVisible()) << "the release closes the menu";
    settle();
    tap({W / 2, ClosedY + 20});
    settle();
    tap(entryAt(3));
    EXPECT_EQ(calls(),
              (QStringList{"conference.raiseHand(c-7,true)", "conference.raiseHand(c-7,false)"}));
}

TEST_F(MainMenuActionsTest, EntriesCloseTheMenuThenOpenTheirPopUps)
{
    make();
    for (int index : {1, 4, 5}) {
        tap({W / 2, ClosedY + 20});
        settle();
        tap(entryAt(index));
        EXPECT_FALSE(RoomContext::IsMainMenuVisible());
        settle();
    }
    EXPECT_EQ(opened, (QStringList{"config", "help", "exit"}));

    // A press on one entry released on another is no click.
    tap({W / 2, ClosedY + 20});
    settle();
    source->pointerPressed(entryAt(4));
    source->pointerReleased(entryAt(5));
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(MainMenuActionsTest, ParticipantsEntryOpensOrClosesTheList)
{
    make();
    for (bool expected : {true, false}) {
        tap({W / 2, ClosedY + 20});
        settle();
        tap(entryAt(2));
        EXPECT_FALSE(RoomContext::IsMainMenuVisible()) << "either way the menu closes";
        settle();
        EXPECT_EQ(RoomContext::ShowingParticipantsList(), expected);
    }
}

TEST_F(MainMenuActionsTest, ThresholdRule)
{
    EXPECT_DOUBLE_EQ(MainMenuActions::swipeThreshold(true, 800, 300), 400);
    EXPECT_DOUBLE_EQ(MainMenuActions::swipeThreshold(false, 800, 300), 500);
}
