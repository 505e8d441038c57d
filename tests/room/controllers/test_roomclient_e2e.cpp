// The whole client (the application object with its skin, the shell controllers and the room
// view with its controllers) started with a launch link against the local room server: what
// the user ends up seeing after an entry, a refusal and a connect that runs out of attempts.
#include "gateway/gateways/zymgateway.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "shell/app/main.h"
#include "shell/app/roomcomponentshellroom.h"
#include "shell/components/errorwindowcontrol.h"
#include "shell/context/appcontext.h"
#include "shell/join/qstringprinter.h"
#include "support/phonemain.h"
#include "support/quietkeepawake.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;
using Entries = RoomsimFixture::Entries;

namespace {

// Describes a single room whose `script` tells the server how to react, for example to reject a
// connect. Its language is es-AR while the client starts in en_US, so a switch of locale can be
// seen.
QJsonObject demoRoom(const QJsonArray &script)
{
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{{QStringLiteral("eventKey"), QStringLiteral("demo-room")},
                                    {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                                    {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                                    {QStringLiteral("token"), QStringLiteral("demo-token")},
                                    {QStringLiteral("language"), QStringLiteral("es-AR")},
                                    {QStringLiteral("script"), script}}}}};
}

// The client as a user meets it, in an offscreen window, started with a launch link.
class Client {
public:
    Client()
    {
        KeepAwake::Instance().setBackend(std::make_unique<vz::test::QuietKeepAwake>());
        // The storage directory comes first, so that the help pop-up setting below is made against
        // this client's temporary directory.
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
        AppContext::reset();
        // The shared room state outlives a client that is deleted while in a room.
        RoomContext::resetForTesting();
        Texts::Instance()->setLocaleChain({QStringLiteral("en_US")});
        // The room maker and the shared state must be in place before the application object is
        // created. If creation fails, `main` is null and `why` holds the reason, so each test
        // checks `main` before using it.
        Main::setRoomMaker(&RoomComponentShellRoom::make);
        main = createPhoneMain(engine, window, why);
    }
    ~Client()
    {
        // The gateway outlives the client, so its reconnecting is stopped first; otherwise an
        // attempt could go on after the client is gone. `main` is then deleted by hand while the
        // engine and window still exist, since members are destroyed only after this body.
        // Deleting a null `main` does no harm.
        ZymGateway::Instance().stopTryingToReconnect(true);
        delete main;
        Main::setRoomMaker(nullptr);
        AppContext::reset();
    }

    void start(const QString &launchLink)
    {
        // The link is handed over before start-up completes, as when the system opens the
        // application through a link.
        main->onInvoke({launchLink});
        main->applicationComplete();
    }
    bool shows(const char *layout, int ms = 20000) { return showsLayout(*main, layout, ms); }
    QString linkFormError() const
    {
        // Without an error window this gives an empty string, so a test fails on the comparison
        // instead of on a null pointer.
        return main->connectionErrorWindow() ? main->connectionErrorWindow()->ErrorText()
                                             : QString();
    }

    // Members are destroyed in reverse order: the window goes before the engine, and the directory
    // is removed last.
    QTemporaryDir storage;
    QQmlEngine engine;
    QQuickWindow window;
    Main *main = nullptr;
    QString why;
};

// Keeps the journal's order, so the result reads as the sequence of attempts.
QStringList transports(const Entries &connects)
{
    QStringList out;
    for (const QJsonObject &e : connects)
        out << e.value(QLatin1String("transport")).toString();
    return out;
}

} // namespace

TEST(RoomClientEndToEnd, TheLaunchLinkTakesTheUserIntoTheRoom)
{
    // Each test has a loopback address of its own, which keeps their servers apart.
    RoomsimFixture roomsim(QStringLiteral("127.0.0.167"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client;
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.start(roomsim.launchLinks().first());
    ASSERT_TRUE(client.shows("Room")) << roomsim.log().toStdString();
    // One connect means that the first attempt succeeded, with no retry and no change of
    // transport.
    EXPECT_EQ(roomsim.journal(QStringLiteral("connect")).size(), 1);
}

TEST(RoomClientEndToEnd, ARefusalWithAReasonShowsItsTextOnTheLinkForm)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.168"));
    // The rooms are set before the server starts. The rejection carries a text key rather than a
    // sentence, and the client has to look it up.
    roomsim.setRooms(demoRoom({QJsonObject{
        {QStringLiteral("on"), QStringLiteral("connect")},
        {QStringLiteral("action"), QStringLiteral("reject")},
        {QStringLiteral("application"), QStringLiteral("message.error.meetingFinished")}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client;
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.start(roomsim.launchLinks().first());
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return client.main->ShowConnectionError(); }, 20000));
    EXPECT_EQ(client.main->currentLayout(), QStringLiteral("ConnectionUrlForm"));
    // In the room's language, which the join switched to.
    EXPECT_EQ(Texts::Instance()->localeChain(), QStringList{QStringLiteral("es_AR")});
    // The expected text is looked up only now, after the switch, so both sides are in es_AR.
    EXPECT_EQ(client.linkFormError(),
              Texts::Instance()->text(QStringLiteral("message.error.meetingFinished")).value());
}

TEST(RoomClientEndToEnd, AConnectThatRunsOutOfAttemptsEndsOnTheLinkForm)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.169"));
    // This rejection has no "application" value, so the client gets no reason to show and ends
    // with the general connection failure text.
    roomsim.setRooms(demoRoom({QJsonObject{{QStringLiteral("on"), QStringLiteral("connect")},
                                           {QStringLiteral("action"), QStringLiteral("reject")}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client;
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.start(roomsim.launchLinks().first());
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return client.main->ShowConnectionError(); }, 20000));
    EXPECT_EQ(client.main->currentLayout(), QStringLiteral("ConnectionUrlForm"));
    EXPECT_EQ(client.linkFormError(),
              Texts::Instance()->text(QStringLiteral("message.error.conectionFailed")).value());
    // Three attempts over rtmp come first, then a single one over rtmpt; the error appears only
    // after these four.
    EXPECT_EQ(transports(roomsim.journal(QStringLiteral("connect"))),
              (QStringList{QStringLiteral("rtmp"), QStringLiteral("rtmp"), QStringLiteral("rtmp"),
                           QStringLiteral("rtmpt")}));
}
