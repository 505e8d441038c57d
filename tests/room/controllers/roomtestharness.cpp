/*
 * Puts a room view and its controllers on virtual time and fake connections, then plays both the
 * shell and the media server against them. SetUp clears the state shared by the whole run, builds
 * the room, and attaches listeners that log its reports in `events`. A test drives an entry with
 * enter() or with its separate steps. The server's side goes through the latest connection's
 * record: invoke() calls into the client, and answerCall() completes a call the client made.
 */
#include "roomtestharness.h"

#include "gateway/gateways/streaminggateway.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "room/events/changewallpaperevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/roomevent.h"
#include "room/events/successexitroomevent.h"
#include "room/storage/appstoragemanager.h"
#include "support/barepart.h"
#include "support/quietkeepawake.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vz::test {

QString launchLink(const QString &eventKey, const QString &extra)
{
    // Both arguments go in unescaped, so a caller passes them already percent-encoded, as in
    // "Zor%20Deru", and `extra` brings its own leading "&".
    return kScheme +
           QStringLiteral("?serverHost=media.example.org&appName=zym&lang=en-US"
                          "&externalSystemKey=ext&instKey=inst&eventKey=") +
           eventKey + QStringLiteral("&token=tk") + extra;
}

QString userJson(const UserSpec &spec)
{
    const QJsonObject classRoom{
        {QStringLiteral("allowUseMultpleWhiteboards"), spec.multipleBoards},
        {QStringLiteral("totalPolls"), spec.totalPolls},
        {QStringLiteral("mainRoomId"), spec.mainRoomId},
    };
    // JSON numbers are doubles; a login time such as 1'700'000'000'000 is far below 2^53, so it
    // survives exactly. Both broadcast flags come from one field, so a spec cannot grant audio
    // without video.
    const QJsonObject user{
        {QStringLiteral("clientId"), spec.clientId},
        {QStringLiteral("firstName"), QStringLiteral("Zor")},
        {QStringLiteral("securityToken"), spec.token},
        {QStringLiteral("isTeacher"), spec.teacher},
        {QStringLiteral("isAdmin"), spec.admin},
        {QStringLiteral("isStudent"), spec.student},
        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), spec.broadcastRights},
        {QStringLiteral("isAllowedToBroadcastAudio"), spec.broadcastRights},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), spec.whiteboardRight},
        {QStringLiteral("sessionLoginDate"), spec.loginMs},
        {QStringLiteral("roomId"), spec.roomId},
        {QStringLiteral("currentClassRoom"), classRoom},
    };
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

void RoomHarness::SetUp()
{
    KeepAwake::Instance().setBackend(std::make_unique<vz::test::QuietKeepAwake>());
    // Each test's clock starts far from the last one's, so the gateway's count of quick
    // reconnections (it lives for the whole run) starts afresh.
    static qint64 base = 0;
    // The static keeps growing across tests in one run: the first starts at 100'000'000, the
    // second at 200'000'000.
    base += 100'000'000;
    vt.scheduler().setNow(base);

    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
    // A fatal failure here skips the test body, but TearDown still runs, so TearDown must cope
    // with a room that was not built.
    ASSERT_TRUE(storage.isValid());
    AppStorageManager::Instance().setStorageDirectory(storage.path());
    Texts::Instance()->setLocale(QStringLiteral("en_US"));
    // The gateway outlives each test. It is closed while the old fakes still stand, and only then
    // are the records replaced and the new object's factory handed over.
    gateway().close();
    connections = FakeConnectionFactory();
    gateway().setConnectionFactory(connections.factory());
    StreamingGateway::Instance().resetBroadcast();

    room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1024, 768));
    menu = barePart<MainMenuWindow>(room.get(), "mainMenuWindow");
    recording = barePart<RecordingComponent>(room.get(), "recordingComponent");
    addRoomParts();
    room->completeBare();
    controller = room->roomController();
    ui = room->uiController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(ui);
    RoomContext::setCurrentDeviceProperties(&tablet);
    // Needs `controller`, so it cannot move above the room's completion.
    setDevice(QStringLiteral("Android 14"));

    const QStringList types = {
        RoomEvent::EVENT_CONNECTINGTOROOM,   RoomEvent::EVENT_SUCCESSENTERROOM,
        RoomEvent::EVENT_LEAVINGROOM,        RoomEvent::EVENT_CANTCONNECTTOROOM,
        RoomEvent::EVENT_DISPLAYNAMEMISSING, RoomEvent::EVENT_CONNECTIONPARAMETERSERROR,
    };
    for (const QString &type : types)
        room->addEventListener(type, [this](Event &e) { events << e.type(); });
    room->on<SuccessExitRoomEvent>(
        RoomEvent::EVENT_SUCCESSEXITROOM,
        [this](SuccessExitRoomEvent &e) { events << e.type() + QLatin1Char(':') + e.SurveyURL(); });
    room->on<ExitRoomDueErrorEvent>(
        RoomEvent::EVENT_EXITROOMDUEERROR, [this](ExitRoomDueErrorEvent &e) {
            events << e.type() + QLatin1Char(':') +
                          (e.Message().isNull() ? QStringLiteral("<none>") : e.Message());
        });
    room->on<ChangeWallpaperEvent>(RoomEvent::EVENT_CHANGEWALLPAPER,
                                   [this](ChangeWallpaperEvent &e) {
                                       events << e.type() + QLatin1Char(':') + e.WallpaperURL();
                                   });
}

void RoomHarness::TearDown()
{
    gateway().close();
    // The listeners capture `this` and write to `events`, which is declared after `room` and so
    // would be destroyed before it; the explicit reset ends the room while the log still exists.
    room.reset();
    VirtualTime::flushPosted();
    // The context holds a pointer to the `tablet` member, which dies with this fixture.
    RoomContext::setCurrentDeviceProperties(nullptr);
}

// Any negative index means the latest connection; a non-negative one must name a connection
// already made. Before the first connection the list is empty.
QStringList RoomHarness::calls(int connection) const
{
    QStringList out;
    if (connections.count() == 0)
        return out;
    const FakeConnectionRecord &r =
        connection < 0 ? connections.lastRecord() : connections.record(connection);
    for (const auto &call : r.calls)
        out << call.method;
    return out;
}

void RoomHarness::invoke(const QString &callback, const amf::List &args)
{
    // An ASSERT in a helper returns from the helper only, and the calling test runs on unless it
    // checks for the failure.
    ASSERT_TRUE(record().client);
    record().client->invokeClientMethod(callback, args);
}

void RoomHarness::sendUser(const UserSpec &spec)
{
    invoke(QStringLiteral("setCurrentParticipant"), {amf::Value(userJson(spec))});
}

void RoomHarness::sendBranding(const QString &afterMeetingUrl, const QString &wallpaper)
{
    const QJsonObject data{
        {QStringLiteral("AfterMeetingURL"), afterMeetingUrl},
        {QStringLiteral("WallpaperURL"), wallpaper},
        {QStringLiteral("InstitutionLogoURL"), QStringLiteral("https://cdn.example.org/l.png")},
    };
    invoke(QStringLiteral("SetCurrentGUIData"),
           {amf::Value(QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)))});
}

// Answers the oldest recorded call of that name that has a result handler, and returns false if
// there is none. The call stays in the list, so answering the same name again reaches the same
// call.
bool RoomHarness::answerCall(const QString &method, const amf::Value &result)
{
    for (auto &call : record().calls) {
        if (call.method == method && call.onResult) {
            // The handler is copied because running it can make the client record further calls;
            // the list may then reallocate and take the original with it. Returning straight
            // afterwards keeps the loop from using a stale iterator.
            auto handler = call.onResult;
            handler(result);
            return true;
        }
    }
    return false;
}

void RoomHarness::enter(const UserSpec &spec, const QString &link)
{
    join(link);
    accept();
    sendBranding(QStringLiteral("https://survey.example.org/after?t={userToken}"));
    sendUser(spec);
    // Passes only if the client has asked to enter by now, so the accept, branding and user steps
    // must come before it.
    ASSERT_TRUE(answerCall(QStringLiteral("enterEventRoom")));
    vt.advance(500);
}

void RoomHarness::tapOk()
{
    vt.advance(500);
    ASSERT_TRUE(popup());
    popup()->okTapped();
    // Gives whatever the tap scheduled time to run before the test looks at the result.
    vt.advance(500);
}

void RoomHarness::tapCancel()
{
    vt.advance(500);
    ASSERT_TRUE(popup());
    popup()->cancelTapped();
    vt.advance(500);
}

// The key is its own fallback, so a key without a text comes back as itself.
QString RoomHarness::text(const char *key) const
{
    return Texts::Instance()->textOr(QString::fromUtf8(key), QString::fromUtf8(key));
}

void RoomHarness::setDevice(const QString &os)
{
    DeviceFacts facts;
    facts.operatingSystem = os;
    facts.runtimeVersion = QStringLiteral("6.4");
    facts.manufacturer = QStringLiteral("Zymcorp");
    facts.appVersion = QStringLiteral("2.1.0");
    controller->setDeviceFacts(facts);
}

} // namespace vz::test
