// Breakout rooms against build/bin/roomsim over loopback: a student's room follows a session the
// server starts and stops, a late comer gets the message after entering, and the next room
// shows nothing of the last one's session. Each test runs its own roomsim.
#include "chat/chatlinesmodel.h"
#include "chat/chatwindow.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/zymgateway.h"
#include "people/breakoutroomscontroller.h"
#include "people/breakoutroomspopupcomponent.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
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

QString t(const char *key)
{
    return Texts::Instance()->textOr(QString::fromUtf8(key), QString());
}

QJsonObject room(const QString &eventKey, const QJsonObject &breakout,
                 const QJsonArray &script = {})
{
    QJsonObject r{{QStringLiteral("eventKey"), eventKey},
                  {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                  {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                  {QStringLiteral("token"), QStringLiteral("demo-token")},
                  {QStringLiteral("script"), script}};
    if (!breakout.isEmpty())
        r.insert(QStringLiteral("breakout"), breakout);
    return r;
}

template <class T> T *part(RoomComponent *room, const char *name)
{
    auto *item = new T(room);
    item->setObjectName(QLatin1String(name));
    item->setVisible(false);
    item->completeBare();
    return item;
}

class BreakoutEndToEnd : public ::testing::Test {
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
        view = std::make_unique<RoomComponent>();
        view->setSize(QSizeF(1024, 768));
        view->setScreenWidth(1024);
        view->setScreenHeight(768);
        part<MainMenuWindow>(view.get(), "mainMenuWindow");
        part<RecordingComponent>(view.get(), "recordingComponent");
        chat = part<ChatWindow>(view.get(), "chatWindow");
        list = part<ParticipantsListWindow>(view.get(), "participantsListWindow");
        part<PermissionsOptionsComponent>(view.get(), "permissionSettings");
        part<PollVotingWindow>(view.get(), "pollVotingWindow");
        view->completeBare();
        RoomContext::setCurrentDeviceProperties(&tablet);
        view->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM, [this](Event &) { ++entries; });
    }
    void TearDown() override
    {
        ZymGateway::Instance().stopTryingToReconnect(true);
        view.reset();
        RoomContext::setCurrentDeviceProperties(nullptr);
        ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = m_loopLimit;
    }

    bool enter(const QString &launchLink)
    {
        const int before = entries;
        view->startRoomByURL(launchLink, QStringLiteral("vantrelzym://"));
        return RoomsimFixture::waitFor([&] { return entries > before; }, 8000);
    }
    PopUpComponent *popup() const { return view->uiController()->notificationsPopup(); }
    bool messageShows(const QString &title) const
    {
        PopUpComponent *p = popup();
        return p && p->isVisible() && p->MessageTitle() == title &&
               p->findChild<BreakoutRoomsPopupComponent *>();
    }
    QString messageText() const
    {
        auto *content = popup() ? popup()->findChild<BreakoutRoomsPopupComponent *>() : nullptr;
        return content ? content->messageText() : QString();
    }

    QTemporaryDir storage;
    TabletProperties tablet;
    std::unique_ptr<RoomComponent> view;
    ChatWindow *chat = nullptr;
    ParticipantsListWindow *list = nullptr;
    int entries = 0;
    int m_loopLimit = 3;
};

} // namespace

TEST_F(BreakoutEndToEnd, AStudentFollowsASessionFromStartToStop)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.11"));
    const QJsonObject session{
        {QStringLiteral("rooms"), 1},
        {QStringLiteral("afterEntries"), 1},
        {QStringLiteral("distributionAs"), QStringLiteral("list")},
        {QStringLiteral("permissions"),
         QJsonObject{{QStringLiteral("allowBroadcastAudio"), true},
                     {QStringLiteral("allowWriteInWhiteboard"), true}}},
        {QStringLiteral("stopAfterMs"), 2500},
    };
    const QJsonArray script{QJsonObject{
        {QStringLiteral("on"), QStringLiteral("entry")},
        {QStringLiteral("afterMs"), 1000},
        {QStringLiteral("action"), QStringLiteral("invoke")},
        {QStringLiteral("method"), QStringLiteral("notifyNewMessageInBreakoutRooms")},
        {QStringLiteral("args"),
         QJsonArray{QStringLiteral("\"back\\n\\nin  five\""), QStringLiteral("\"nobody\"")}},
    }};
    roomsim.setRooms(
        QJsonObject{{QStringLiteral("rooms"), QJsonArray{room("demo-room", session, script)}}});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().first()));

    const QString title = BreakoutRoomsController::withRoomNumber(
        t("title.breakoutRoomsStartForParticipantInsideBreakout"), 0);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return messageShows(title); })) << "the start";
    EXPECT_TRUE(title.contains(QLatin1Char('1')));
    EXPECT_EQ(messageText(), t("message.breakoutRoomsStartForParticipant") +
                                 t("message.breakoutRoomsPermissionsOn"));
    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());
    EXPECT_EQ(RoomContext::BreakoutRoomId(), 0);
    const auto user = RoomContext::CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->IsAllowedToWriteInWhiteboard());
    EXPECT_TRUE(user->IsAllowedToBroadcastAudio());
    EXPECT_EQ(chat->PublicChatMessages()->count(), 0);

    // The message to the rooms queues behind the start's message and becomes a chat line.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return chat->PublicChatMessages()->count() == 1; }));
    EXPECT_EQ(chat->PublicChatMessages()->at(0)->Message, QStringLiteral("back in five"));
    EXPECT_TRUE(chat->PublicChatMessages()->at(0)->Highlighted);

    ASSERT_TRUE(RoomsimFixture::waitFor([] { return !RoomContext::BreakoutRoomsActive(); }, 6000))
        << "the stop";
    EXPECT_EQ(RoomContext::BreakoutRoomName(), BreakoutRoomsController::NoBreakoutRoomName);
    EXPECT_FALSE(user->IsAllowedToWriteInWhiteboard()) << "the stop's rights: none";
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), t("title.breakoutRoomsStopped"));
}

TEST_F(BreakoutEndToEnd, ALateComerGetsTheMessageAfterEnteringAndTheNextRoomNothing)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.12"));
    roomsim.setRooms(QJsonObject{
        {QStringLiteral("rooms"),
         QJsonArray{room("demo-room", QJsonObject{{QStringLiteral("rooms"), 2},
                                                  {QStringLiteral("afterEntries"), 50}})}}});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // The next room is on a server of its own: the control line starts a session in every
    // room of its server.
    RoomsimFixture next(QStringLiteral("127.0.22.13"));
    next.setRooms(QJsonObject{{QStringLiteral("rooms"), QJsonArray{room("other-room", {})}}});
    ASSERT_TRUE(next.start()) << next.why().toStdString();
    roomsim.sendControl(QStringLiteral("breakout"));
    // The line is read on the server's own event loop; give it a moment.
    RoomsimFixture::waitFor([] { return false; }, 300);

    ASSERT_TRUE(enter(roomsim.launchLinks().at(0)));
    const QString mainTitle = t("title.breakoutRoomsStartForParticipantInsideMainRoom");
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return messageShows(mainTitle); }))
        << "the session's message after the entry";
    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());

    // Leave and enter the other room: nothing of the session comes along.
    view->roomController()->exitRoom();
    RoomsimFixture::waitFor([] { return false; }, 500);
    EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
    ASSERT_TRUE(enter(next.launchLinks().at(0)));
    RoomsimFixture::waitFor([] { return false; }, 1000);
    EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
    EXPECT_FALSE(popup() && popup()->isVisible() &&
                 popup()->findChild<BreakoutRoomsPopupComponent *>())
        << "no old breakout message";
}
