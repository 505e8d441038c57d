// Poll voting against build/bin/roomsim over loopback: a student's room gets the room's poll,
// votes, and follows the server's answers and end notices. Each test runs its own roomsim on an
// address of its own.
#include "gateway/gateways/zymgateway.h"
#include "people/pollvotingwindow.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/events/roomevent.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/properties/tabletproperties.h"
#include "support/quietkeepawake.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

QJsonObject pollRoom(const QJsonArray &script = {})
{
    const QJsonObject poll{
        {QStringLiteral("question"), QStringLiteral("Which chapter next?")},
        {QStringLiteral("options"),
         QJsonArray{QJsonObject{{QStringLiteral("description"), QStringLiteral("Four")}},
                    QJsonObject{{QStringLiteral("description"), QStringLiteral("Five")}}}},
        {QStringLiteral("hasDuration"), true},
        {QStringLiteral("duration"), 1},
    };
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{{QStringLiteral("eventKey"), QStringLiteral("demo-room")},
                                    {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                                    {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                                    {QStringLiteral("token"), QStringLiteral("demo-token")},
                                    {QStringLiteral("poll"), poll},
                                    {QStringLiteral("script"), script}}}}};
}

class PollsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_loopLimit = ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS;
        ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 1000;
        KeepAwake::Instance().setBackend(std::make_unique<vz::test::QuietKeepAwake>());
        RoomContext::resetForTesting();
        ASSERT_TRUE(storage.isValid());
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        room = std::make_unique<RoomComponent>();
        room->setSize(QSizeF(1024, 768));
        auto *menu = new MainMenuWindow(room.get());
        menu->setObjectName(QStringLiteral("mainMenuWindow"));
        menu->completeBare();
        auto *border = new RecordingComponent(room.get());
        border->setObjectName(QStringLiteral("recordingComponent"));
        border->completeBare();
        window = new PollVotingWindow(room.get());
        window->setObjectName(QStringLiteral("pollVotingWindow"));
        window->setVisible(false);
        window->completeBare();
        room->completeBare();
        RoomContext::setCurrentDeviceProperties(&tablet);
        room->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM,
                               [this](Event &) { entered = true; });
    }

    void TearDown() override
    {
        ZymGateway::Instance().stopTryingToReconnect(true);
        room.reset();
        RoomContext::setCurrentDeviceProperties(nullptr);
        ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = m_loopLimit;
    }

    bool enter(RoomsimFixture &roomsim)
    {
        room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
        return RoomsimFixture::waitFor([&] { return entered; }, 8000);
    }
    PopUpComponent *popup() const { return room->uiController()->notificationsPopup(); }

    QTemporaryDir storage;
    TabletProperties tablet;
    std::unique_ptr<RoomComponent> room;
    PollVotingWindow *window = nullptr;
    bool entered = false;
    int m_loopLimit = 3;
};

} // namespace

TEST_F(PollsEndToEnd, AStudentVotesAndTheAcceptedVoteClosesTheWindow)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.1"));
    roomsim.setRooms(pollRoom());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim));

    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_EQ(window->Question(), QStringLiteral("Which chapter next?"));
    EXPECT_EQ(window->options().size(), 2);
    EXPECT_TRUE(window->isCountdownRunning());
    const int index = RoomContext::CurrentPollIndex();
    EXPECT_EQ(index, 0);

    window->handleOptionSelected(1);
    window->handleSendingPollChoice();
    ASSERT_TRUE(roomsim.waitForJournal([](const Entries &journal) {
        for (const QJsonObject &e : journal)
            if (e.value(QLatin1String("kind")) == QLatin1String("call") &&
                e.value(QLatin1String("method")) == QLatin1String("polls.newPollVote"))
                return e.value(QLatin1String("args")).toArray() == QJsonArray{0, 1};
        return false;
    })) << "the vote carries the poll's index and the picked row";
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return window->SentVote(); }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_FALSE(popup() && popup()->isVisible()) << "an accepted vote needs no notice";
}

TEST_F(PollsEndToEnd, TheServersTimesUpShowsTheNoticeWhoseOkClosesTheWindow)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.2"));
    roomsim.setRooms(pollRoom(QJsonArray{QJsonObject{
        {QStringLiteral("on"), QStringLiteral("entry")},
        {QStringLiteral("afterMs"), 600},
        {QStringLiteral("action"), QStringLiteral("invoke")},
        {QStringLiteral("method"), QStringLiteral("notifyPollTimesUp")},
        {QStringLiteral("args"), QJsonArray{QStringLiteral("0")}},
    }}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return popup() && popup()->isVisible(); }));
    EXPECT_EQ(popup()->MessageTitle(),
              Texts::Instance()->textOr(QStringLiteral("polls.title"), QString()));
    EXPECT_EQ(popup()->MessageText(),
              Texts::Instance()->textOr(QStringLiteral("polls.timesup.title"), QString()));
    EXPECT_EQ(RoomContext::CurrentPollIndex(), -1);
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_TRUE(window->isVisible()) << "the window waits for the notice's OK";

    // Let the pop-up's fade-in end, then confirm.
    RoomsimFixture::waitFor([] { return false; }, 500);
    popup()->okTapped();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(roomsim.journal(QStringLiteral("call")).size() > 0);
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("call")))
        EXPECT_NE(e.value(QLatin1String("method")).toString(), QStringLiteral("polls.newPollVote"))
            << "closing sends no vote";
}
