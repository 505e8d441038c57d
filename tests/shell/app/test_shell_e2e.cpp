// The whole client (the application object with its skin, the shell controllers, the join
// flow and the room view) against the local room server over loopback: its join service by
// HTTP, its media server by RTMP.
#include "platform/i18n/texts.h"
#include "shell/app/main.h"
#include "shell/app/roomcomponentshellroom.h"
#include "shell/context/appcontext.h"
#include "shell/context/settings.h"
#include "support/phonemain.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;
using Entries = RoomsimFixture::Entries;

namespace {

constexpr int kJoinMs = 20000;

QJsonObject roomFile(const QJsonObject &room)
{
    return {{QStringLiteral("rooms"), QJsonArray{room}}};
}

QString dump(const Entries &entries)
{
    QStringList lines;
    for (const QJsonObject &e : entries)
        lines << QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
    return lines.join(QLatin1Char('\n'));
}

// The join service's requests among the HTTP ones (the logo and wallpaper images are others).
QStringList targets(const Entries &http)
{
    QStringList out;
    for (const QJsonObject &e : http) {
        const QString target = e.value(QLatin1String("target")).toString();
        if (target.contains(QLatin1String("/GetVirtualRoomInfoBy")))
            out << target;
    }
    return out;
}

// The client as a user meets it, in an offscreen window, its join service at roomsim's.
class Client {
public:
    explicit Client(const RoomsimFixture &roomsim)
    {
        AppContext::reset();
        AppContext::ServicesURL = roomsim.joinServiceBase();
        Texts::Instance()->setLocaleChain({QStringLiteral("en_US")});
        Main::setRoomMaker(&RoomComponentShellRoom::make);
        main = createPhoneMain(engine, window, why);
    }
    ~Client()
    {
        delete main;
        Main::setRoomMaker(nullptr);
        AppContext::reset();
    }

    void complete() { main->applicationComplete(); }

    bool shows(const char *layout, int ms = kJoinMs) { return showsLayout(*main, layout, ms); }

    void typeLinkAndConnect(const QString &link)
    {
        main->setJoinUrlText(link);
        main->btnGoToJoinURL()->dispatchEvent(BaseButtonControl::EVENT_CLICK);
    }

    void setField(const char *name, const QString &text)
    {
        QObject *field = main->roomAvailableWindow()->part(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setProperty("text", text);
    }

    void join(const QString &name, const QString &code = QString())
    {
        setField("txtDisplayUserName", name);
        if (!code.isNull())
            setField("txtAccesCode", code);
        main->roomAvailableWindow()->okTapped();
    }

    QString text(const char *key) const
    {
        return Texts::Instance()->text(QString::fromLatin1(key)).value_or(QString());
    }

    QQmlEngine engine;
    QQuickWindow window;
    Main *main = nullptr;
    QString why;
};

bool hasCall(const RoomsimFixture &roomsim, const char *method)
{
    for (const QJsonObject &call : roomsim.journal(QStringLiteral("call"))) {
        if (call.value(QLatin1String("method")).toString() == QLatin1String(method))
            return true;
    }
    return false;
}

TEST(ShellEndToEnd, ATypedLinkAndANameTakeTheUserIntoAnOpenRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.141"));
    roomsim.setPorts(1935, 80, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_FALSE(roomsim.links().isEmpty());
    Client client(roomsim);
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.complete();
    ASSERT_TRUE(client.shows("ConnectionUrlForm"));

    client.typeLinkAndConnect(roomsim.links()[0]);
    ASSERT_TRUE(client.shows("DisplayNameAndTokenForm")) << roomsim.log().toStdString();
    EXPECT_FALSE(client.main->roomAvailableWindow()->DisplayTokenField());
    client.join(QStringLiteral("Bea Student"));
    ASSERT_TRUE(client.shows("Room")) << dump(roomsim.journal()).toStdString();

    ASSERT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return hasCall(roomsim, "enterEventRoom"); }));
    const QStringList http = targets(roomsim.journal(QStringLiteral("http")));
    ASSERT_GE(http.size(), 2) << dump(roomsim.journal()).toStdString();
    EXPECT_TRUE(
        http[0].endsWith(QStringLiteral("/GetVirtualRoomInfoByLink?link=") + roomsim.links()[0]))
        << http[0].toStdString();
    EXPECT_TRUE(http[1].contains(QStringLiteral("/GetVirtualRoomInfoByEventId?eventId=") +
                                 roomsim.launchValues()[QStringLiteral("eventKey")]))
        << http[1].toStdString();
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 1) << dump(roomsim.journal()).toStdString();
    EXPECT_EQ(connects[0]["app"].toString(), roomsim.roomPath());
    const QJsonObject params = connects[0]["params"].toObject();
    EXPECT_EQ(params["displayName"].toString(), QStringLiteral("Bea Student"));
    EXPECT_EQ(params["userSecurityToken"].toString(), roomsim.launchValues()["token"]);
    // The name form was reset on entry.
    EXPECT_FALSE(client.main->roomAvailableWindow()->blockWindowComponents());
}

TEST(ShellEndToEnd, ARoomNeedingACodeRefusesAWrongCodeAndTakesTheRightOne)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.142"));
    roomsim.setPorts(1935, 80, 0);
    roomsim.setRooms(roomFile({{"eventKey", "coded"},
                               {"link", "https://rooms.example/coded"},
                               {"join", QJsonObject{{"state", "code"}, {"accessCode", "4711"}}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client(roomsim);
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.complete();

    client.typeLinkAndConnect(QStringLiteral("https://rooms.example/coded"));
    ASSERT_TRUE(client.shows("DisplayNameAndTokenForm")) << roomsim.log().toStdString();
    EXPECT_TRUE(client.main->roomAvailableWindow()->DisplayTokenField());

    client.join(QStringLiteral("Bea Student"), QStringLiteral("1234"));
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return client.main->ShowNameAndTokenError(); }, kJoinMs));
    EXPECT_EQ(client.main->currentLayout(), QStringLiteral("DisplayNameAndTokenForm"));
    EXPECT_EQ(client.main->displayNameAndTokenErrorWindow()->ErrorText(),
              client.text("message.error.invalidSecurityToken"));
    EXPECT_TRUE(roomsim.journal(QStringLiteral("connect")).isEmpty());

    client.join(QStringLiteral("Bea Student"), QStringLiteral("4711"));
    ASSERT_TRUE(client.shows("Room")) << dump(roomsim.journal()).toStdString();
    const QStringList http = targets(roomsim.journal(QStringLiteral("http")));
    ASSERT_EQ(http.size(), 3);
    EXPECT_TRUE(http[1].endsWith(QStringLiteral("participantCode=1234"))) << http[1].toStdString();
    EXPECT_TRUE(http[2].endsWith(QStringLiteral("participantCode=4711"))) << http[2].toStdString();
    ASSERT_EQ(roomsim.journal(QStringLiteral("connect")).size(), 1);
    EXPECT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return hasCall(roomsim, "enterEventRoom"); }));
}

TEST(ShellEndToEnd, ARoomThatHasNotStartedOffersRetry)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.143"));
    roomsim.setPorts(1935, 80, 0);
    roomsim.setRooms(roomFile({{"eventKey", "later"},
                               {"link", "https://rooms.example/later"},
                               {"join", QJsonObject{{"state", "notStarted"}}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client(roomsim);
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.complete();

    client.typeLinkAndConnect(QStringLiteral("https://rooms.example/later"));
    ASSERT_TRUE(client.shows("RoomNotAvailable")) << roomsim.log().toStdString();
    RoomDescriptionComponent *screen = client.main->roomNotAvailableWindow();
    EXPECT_TRUE(screen->ShowOkButton());
    EXPECT_EQ(screen->OkButtonText(), client.text("button.retry"));
    EXPECT_EQ(client.main->roomNotAvailableErrorWindow()->WarningText(),
              client.text("message.error.meetingNotStarted"));

    // Retry asks again and builds the same screen.
    screen->okTapped();
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] {
            return targets(roomsim.journal(QStringLiteral("http"))).size() == 2 &&
                   !screen->blockWindowComponents();
        },
        kJoinMs));
    EXPECT_EQ(client.main->currentLayout(), QStringLiteral("RoomNotAvailable"));
    EXPECT_EQ(screen->OkButtonText(), client.text("button.retry"));
    const QStringList http = targets(roomsim.journal(QStringLiteral("http")));
    EXPECT_EQ(http[0], http[1]);
    EXPECT_TRUE(roomsim.journal(QStringLiteral("connect")).isEmpty());
}

TEST(ShellEndToEnd, ALaunchLinkWithoutANameGoesThroughTheNameForm)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.144"));
    roomsim.setPorts(1935, 80, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_FALSE(roomsim.launchLinks().isEmpty());
    // The printed launch link without its display name.
    const QString printed = roomsim.launchLinks()[0];
    const int query = printed.indexOf(QLatin1Char('?'));
    QUrlQuery values(printed.mid(query + 1));
    values.removeAllQueryItems(QStringLiteral("displayName"));
    const QString link = printed.left(query + 1) + values.toString(QUrl::FullyEncoded);

    Client client(roomsim);
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    client.main->onInvoke({link});
    client.complete();
    ASSERT_TRUE(client.shows("DisplayNameAndTokenForm")) << dump(roomsim.journal()).toStdString();
    const QStringList http = targets(roomsim.journal(QStringLiteral("http")));
    ASSERT_EQ(http.size(), 1);
    EXPECT_TRUE(http[0].contains(QStringLiteral("GetVirtualRoomInfoByEventId?eventId=") +
                                 roomsim.launchValues()[QStringLiteral("eventKey")]))
        << http[0].toStdString();
    EXPECT_TRUE(http[0].endsWith(QStringLiteral("participantCode=") +
                                 roomsim.launchValues()[QStringLiteral("token")]))
        << http[0].toStdString();

    client.join(QStringLiteral("Cai Guest"));
    ASSERT_TRUE(client.shows("Room")) << dump(roomsim.journal()).toStdString();
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects[0]["params"].toObject()["displayName"].toString(),
              QStringLiteral("Cai Guest"));
    EXPECT_TRUE(roomsim.waitForJournal(
        [&](const Entries &) { return hasCall(roomsim, "enterEventRoom"); }));
}

// The connect timeout given on the command line is the one each attempt waits: against a
// media server that never answers a connect, the retry ladder (three RTMP attempts, then one
// over RTMPT) runs at 300 ms an attempt and ends on the link form with the failed-connect
// message.
TEST(ShellEndToEnd, TheConnectTimeoutOptionTimesEveryAttempt)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.23.1"));
    roomsim.setPorts(1935, 80, 0);
    roomsim.setRooms(
        roomFile({{"eventKey", "mute"},
                  {"link", "https://rooms.example/mute"},
                  {"script", QJsonArray{QJsonObject{{"on", "connect"}, {"action", "ignore"}}}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Client client(roomsim);
    ASSERT_NE(client.main, nullptr) << client.why.toStdString();
    const Settings::Arguments arguments = Settings::parseArguments(
        {QStringLiteral("--connect-timeout"), QStringLiteral("300")}, Settings());
    ASSERT_TRUE(arguments.problems.isEmpty());
    AppContext::applySettings(arguments.settings);
    AppContext::ServicesURL = roomsim.joinServiceBase();
    client.complete();

    client.typeLinkAndConnect(QStringLiteral("https://rooms.example/mute"));
    ASSERT_TRUE(client.shows("DisplayNameAndTokenForm")) << roomsim.log().toStdString();
    client.join(QStringLiteral("Bea Student"));
    // Four attempts of 300 ms and their short pauses: far below one default 10 s attempt.
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] {
            return client.main->currentLayout() == QStringLiteral("ConnectionUrlForm") &&
                   client.main->connectionErrorWindow()->isVisible();
        },
        8000))
        << dump(roomsim.journal()).toStdString();
    EXPECT_EQ(client.main->connectionErrorWindow()->ErrorText(),
              client.text("message.error.conectionFailed"));
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 4) << dump(connects).toStdString();
    for (int i = 1; i < connects.size(); ++i) {
        const double gap = connects[i]["t"].toDouble() - connects[i - 1]["t"].toDouble();
        EXPECT_GE(gap, 300) << "attempt " << i;
        EXPECT_LT(gap, 2000) << "attempt " << i;
    }
}

} // namespace
