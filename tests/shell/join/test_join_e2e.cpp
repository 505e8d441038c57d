// The client's join web service classes against the local room server's
// join service, over loopback with an ephemeral port.
#include "fakejoinlayouts.h"
#include "fakejoinroom.h"
#include "fakejoinscreens.h"
#include "fakejointexts.h"
#include "qstringprinter.h"
#include "roomsim/joinservice.h"
#include "shell/context/appcontext.h"
#include "shell/join/joinflow.h"
#include "shell/join/joinwebservice.h"
#include "shell/join/networkjointransport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <functional>

using namespace vz;
using namespace vz::test;

namespace {

const QHostAddress kAddress(QStringLiteral("127.0.0.1"));
constexpr int kWaitMs = 10000;

// Runs the event loop until `done` holds or the bound passes.
bool waitFor(const std::function<bool()> &done, int ms = kWaitMs)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Screens whose custom logo really loads: the image is fetched and decoded,
// and only a decodable image counts as loaded.
class LoadingScreens : public FakeJoinScreens {
public:
    JoinFlow *flow = nullptr;
    int imagesLoaded = 0;

    void setLogo(const QString &address) override
    {
        FakeJoinScreens::setLogo(address);
        if (address.isEmpty())
            return;
        QNetworkReply *reply = m_manager.get(QNetworkRequest(QUrl(address)));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            reply->deleteLater();
            QImage image;
            if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll())) {
                ++imagesLoaded;
                if (flow)
                    flow->customLogoLoaded();
            }
        });
    }

private:
    QNetworkAccessManager m_manager;
};

class JoinEndToEnd : public ::testing::Test {
protected:
    JoinEndToEnd()
    {
        AppContext::reset();
        using S = JoinService::RoomState;
        server.setRooms({room("https://rooms.example/open", "open", S::Open),
                         room("https://rooms.example/code", "code", S::Open, "7&7 9"),
                         room("https://rooms.example/later", "later", S::NotStarted)});
        server.setMediaServerHost(QStringLiteral("127.0.0.1"));
        server.setJournal([this](const QJsonObject &entry) { journal << entry; });
        listening = server.listen(kAddress, 0);
        service.setBaseAddress(server.baseAddress());
        service.setTimeoutMs(kWaitMs);
        layouts.flow = &flow;
        screens.flow = &flow;
    }
    ~JoinEndToEnd() override
    {
        server.close();
        AppContext::reset();
    }

    static JoinService::Room room(const char *link, const char *key, JoinService::RoomState state,
                                  const char *accessCode = "")
    {
        JoinService::Room r;
        r.link = QString::fromLatin1(link);
        r.eventKey = QString::fromLatin1(key);
        r.participantCode = QStringLiteral("tok-") + r.eventKey;
        r.accessCode = QString::fromUtf8(accessCode);
        r.state = state;
        r.title = QStringLiteral("Room ") + r.eventKey;
        r.language = QStringLiteral("es-AR");
        r.externalSystem = QStringLiteral("ext");
        r.institution = QStringLiteral("inst");
        return r;
    }

    bool shows(const QString &layout)
    {
        return waitFor([&] { return AppContext::CurrentLayout() == layout; });
    }

    QStringList targets() const
    {
        QStringList out;
        for (const QJsonObject &entry : journal) {
            EXPECT_EQ(entry.value(QStringLiteral("kind")).toString(), QStringLiteral("http"));
            out << entry.value(QStringLiteral("target")).toString();
        }
        return out;
    }

    JoinService server;
    QList<QJsonObject> journal;
    bool listening = false;
    NetworkJoinTransport transport;
    JoinWebService service{transport};
    LoadingScreens screens;
    FakeJoinLayouts layouts;
    FakeJoinTexts texts;
    FakeJoinRoom room_;
    JoinFlow flow{screens, layouts, texts, room_, service};
};

} // namespace

TEST_F(JoinEndToEnd, TypedLinkToAnOpenRoomLeadsToItsParameters)
{
    ASSERT_TRUE(listening);
    screens.linkText = QStringLiteral("https://rooms.example/open");
    flow.connectStep();
    ASSERT_TRUE(shows(JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM));
    // Shown once the institution's logo had loaded from the server.
    EXPECT_EQ(screens.imagesLoaded, 1);
    EXPECT_TRUE(screens.customLogo);
    EXPECT_FALSE(screens.tokenField);
    EXPECT_EQ(screens.details.value(QStringLiteral("title")), QStringLiteral("Room open"));
    EXPECT_EQ(screens.wallpapers, QStringList{server.wallpaperUrl()});

    screens.displayName = QStringLiteral("Ana & Bo 100%");
    flow.nameFormOk();
    ASSERT_TRUE(waitFor([&] { return !room_.started.isEmpty(); }));
    const ConnectionParameters &p = room_.started.first();
    EXPECT_EQ(p.Host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.AppName(), QStringLiteral("zym"));
    EXPECT_EQ(p.Event(), QStringLiteral("open"));
    EXPECT_EQ(p.Token(), QStringLiteral("tok-open"));
    EXPECT_EQ(p.Language(), QStringLiteral("es-AR"));
    EXPECT_EQ(p.DisplayName(), QStringLiteral("Ana & Bo 100%"));

    const QStringList t = targets();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0), QStringLiteral("/OstrelService.svc/GetVirtualRoomInfoByLink?link="
                                      "https%3A%2F%2Frooms.example%2Fopen"));
    EXPECT_EQ(t.at(1), QString::fromLatin1(JoinService::LOGO_PATH));
    EXPECT_EQ(t.at(2), QStringLiteral("/OstrelService.svc/GetVirtualRoomInfoByEventId?"
                                      "eventId=open&participantCode=tok-open"));
}

TEST_F(JoinEndToEnd, RoomNeedingACodeRefusesAWrongCodeAndAcceptsTheRightOne)
{
    ASSERT_TRUE(listening);
    screens.linkText = QStringLiteral("https://rooms.example/code");
    flow.connectStep();
    ASSERT_TRUE(shows(JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM));
    EXPECT_TRUE(screens.tokenField);

    screens.displayName = QStringLiteral("Ana");
    screens.accessCode = QStringLiteral("7&7");
    flow.nameFormOk();
    ASSERT_TRUE(waitFor([&] { return screens.nameErrorShown; }));
    EXPECT_EQ(screens.nameErrorText, FakeJoinTexts::en(JoinFlow::KEY_INVALID_SECURITY_TOKEN));
    EXPECT_FALSE(screens.nameBlocked);
    EXPECT_TRUE(room_.started.isEmpty());

    screens.accessCode = QStringLiteral("7&7 9");
    flow.nameFormOk();
    ASSERT_TRUE(waitFor([&] { return !room_.started.isEmpty(); }));
    EXPECT_EQ(room_.started.first().Token(), QStringLiteral("tok-code"));
    EXPECT_EQ(room_.started.first().Event(), QStringLiteral("code"));
    EXPECT_TRUE(targets().contains(QStringLiteral(
        "/OstrelService.svc/GetVirtualRoomInfoByEventId?eventId=code&participantCode=7%267%209")));
}

TEST_F(JoinEndToEnd, NotStartedRoomOffersRetryWhichAsksAgain)
{
    ASSERT_TRUE(listening);
    screens.linkText = QStringLiteral("https://rooms.example/later");
    flow.connectStep();
    ASSERT_TRUE(shows(JoinLayouts::LAYOUT_ROOMNOTAVAILABLE));
    EXPECT_TRUE(screens.rnaOkShown);
    EXPECT_EQ(screens.rnaOkText, FakeJoinTexts::en(JoinFlow::KEY_BUTTON_RETRY));
    EXPECT_EQ(screens.rnaWarningText, QStringLiteral("es:message.error.meetingNotStarted"));

    flow.roomNotAvailableOk();
    EXPECT_TRUE(screens.rnaBlocked);
    ASSERT_TRUE(waitFor([&] { return !screens.rnaBlocked; }));
    EXPECT_EQ(AppContext::CurrentLayout(), JoinLayouts::LAYOUT_ROOMNOTAVAILABLE);
    EXPECT_EQ(targets().filter(QStringLiteral("GetVirtualRoomInfoByLink")).size(), 2);
}

TEST_F(JoinEndToEnd, LaunchLinkWithoutANameGoesThroughTheNameForm)
{
    ASSERT_TRUE(listening);
    // What the shell does when the room reports that the launch link lacks a name.
    flow.setRoomParams(QStringLiteral("open"), QStringLiteral("tok-open"));
    ASSERT_TRUE(shows(JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM));
    EXPECT_FALSE(screens.tokenField);
    EXPECT_EQ(screens.details.value(QStringLiteral("title")), QStringLiteral("Room open"));

    screens.displayName = QStringLiteral("Ana");
    flow.nameFormOk();
    ASSERT_TRUE(waitFor([&] { return !room_.started.isEmpty(); }));
    EXPECT_EQ(room_.started.first().Token(), QStringLiteral("tok-open"));
    EXPECT_EQ(room_.started.first().DisplayName(), QStringLiteral("Ana"));
    EXPECT_EQ(targets()
                  .filter(QStringLiteral("GetVirtualRoomInfoByEventId?eventId=open&"
                                         "participantCode=tok-open"))
                  .size(),
              2);
}

TEST_F(JoinEndToEnd, UnknownLinkAndStoppedServerEndOnTheLinkForm)
{
    ASSERT_TRUE(listening);
    screens.linkText = QStringLiteral("https://rooms.example/none");
    flow.connectStep();
    ASSERT_TRUE(waitFor([&] { return screens.connectionErrorShown; }));
    EXPECT_EQ(screens.connectionErrorText, FakeJoinTexts::en(JoinFlow::KEY_INVALID_URL));

    server.close();
    screens.linkText = QStringLiteral("https://rooms.example/open");
    flow.connectStep();
    ASSERT_TRUE(waitFor([&] { return screens.connectionErrorShown; }));
    EXPECT_EQ(screens.connectionErrorText, FakeJoinTexts::en(JoinFlow::KEY_GENERIC_PROBLEM));
}
