/*
 * Plays whole room sessions against fake connections, from a launch link through connecting and
 * entry to the exit, on a clock that moves only when a test calls vt.advance. Results are read
 * from four places: the events list, the calls recorded on each connection, the open pop-up and
 * the static RoomContext. Events pile up from the join onwards, so tests clear the list right
 * before the step they examine. Tests that loop over rows run TearDown and SetUp for each row,
 * because RoomContext and the stored settings are shared and the framework sets the fixture up
 * only once per test.
 */
#include "roomtestharness.h"

#include "chat/chatcontroller.h"
#include "people/breakoutroomscontroller.h"
#include "people/participantscontroller.h"
#include "people/pollscontroller.h"
#include "platform/rtmp/netstream.h"
#include "room/components/helpcomponent.h"
#include "room/components/ioswarningcomponent.h"
#include "streaming/streamingcontroller.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/whiteboardcontroller.h"

#include "gateway/entities/userdto.h"
#include "gateway/gateways/connectionparameters.h"
#include "platform/i18n/texts.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace vz;
using namespace vz::test;

namespace {

using RoomController_ = RoomHarness;

// A stand-in for the own published stream: the room only asks whether there is one.
// The own stream as stopping a broadcast finds it: made without a connection, it sends nothing.
std::shared_ptr<rtmp::NetStream> ownStream()
{
    return std::make_shared<rtmp::NetStream>(nullptr);
}

// Joins the member names in the order members() yields them, so one string comparison checks the
// names, their number and their order together.
QString keys(const amf::Value &map)
{
    QStringList names;
    for (const auto &member : map.members())
        names << member.first;
    return names.join(QLatin1Char(','));
}

} // namespace

// --- joining ----------------------------------------------------------------------------------

struct JoinRow {
    const char *name;
    // Entered first with the link to event "ev42" when set.
    bool inRoom;
    // Starts with '&'. A leading "&&" is appended to the base link as it is; otherwise the row's
    // keys go in front of the base keys and win over them. For the broken link this gives
    // "?eventKey=ev43&token=&serverHost=...&token=tk", where the empty token comes first and the
    // later "tk" is not used.
    const char *link;
    // Event names separated by one space, in the order they were raised; an empty string means the
    // join must raise none.
    const char *events;
    // True when the join itself must open a further connection. A connection that enter() made
    // earlier does not count.
    bool connects;
    // The only locale expected in the chain afterwards. Rows outside the room start from pt_PT, so
    // en_US for a link without a language shows that the join sets the default, while pt_PT after
    // a rejected link shows that the locale was left as it was.
    const char *locale;
    bool newConnectionAsked = false;
};

TEST_F(RoomController_, JoinBranches)
{
    // Holds five of the eight keys. The language, the event key and the display name are left to
    // the rows, so that a row can omit them, leave them empty or repeat one of the five.
    const QString base = QStringLiteral("vantrelzym://?serverHost=media.example.org&appName=zym"
                                        "&externalSystemKey=ext&instKey=inst&token=tk");
    const JoinRow rows[] = {
        {"all eight keys with a doubled ampersand", false,
         "&&lang=pt-BR&eventKey=ev42&displayName=Zor+Deru", "connectingToRoom", true, "pt_PT"},
        {"a shipped language", false, "&lang=es-AR&eventKey=ev42&displayName=Zor",
         "connectingToRoom", true, "es_AR"},
        {"no language", false, "&eventKey=ev42&displayName=Zor", "connectingToRoom", true, "en_US"},
        {"no display name", false, "&lang=es-AR&eventKey=ev42",
         "connectingToRoom displayNameMissing", false, "es_AR"},
        {"an empty display name", false,
         "&eventKey=ev42&displayName=", "connectingToRoom displayNameMissing", false, "en_US"},
        {"no event key", false, "&displayName=Zor", "connectionParametersErrorEvent", false,
         "pt_PT"},
        {"an empty event key", false, "&eventKey=&displayName=Zor",
         "connectionParametersErrorEvent", false, "pt_PT"},
        {"a host with a path", false, "&eventKey=ev42&serverHost=h%2Fx",
         "connectionParametersErrorEvent", false, "pt_PT"},
        {"an event key that is two segments", false, "&eventKey=a%2Fb&displayName=Zor",
         "connectionParametersErrorEvent", false, "pt_PT"},
        {"in the room: the same event", true, "&eventKey=ev42&displayName=Other", "", false,
         "en_US"},
        {"in the room: another event", true, "&eventKey=ev43&displayName=Zor&lang=es-AR", "", false,
         "en_US", true},
        {"in the room: another event without a name", true, "&eventKey=ev43", "", false, "en_US",
         true},
        {"in the room: a broken link", true,
         "&eventKey=ev43&token=", "connectionParametersErrorEvent", false, "en_US"},
    };
    for (const JoinRow &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Keys repeated later in the link lose to the first: put the row's keys first.
        const QString link = QString::fromUtf8(row.link).startsWith(QLatin1String("&&"))
                                 ? base + QString::fromUtf8(row.link)
                                 : kScheme + QStringLiteral("?") +
                                       QString::fromUtf8(row.link).mid(1) + QLatin1Char('&') +
                                       base.mid(kScheme.size() + 1);
        // The entry may leave a pop-up of its own open. It is removed so that a pop-up found after
        // the join can only come from the join.
        if (row.inRoom) {
            enter();
            ui->cleanPopup();
        } else {
            Texts::Instance()->setLocale(QStringLiteral("pt_PT"));
        }
        events.clear();
        // Taken after enter(), so that for a row in the room the comparison shows only what the
        // second join adds.
        const int before = connections.count();
        // Compared as a pointer further down: a link that is rejected, or that has to wait for an
        // answer, must leave the very same parameters object in place, not an equal copy.
        const auto heldBefore = RoomContext::ConnectionParams();

        join(link);

        EXPECT_EQ(events.join(QLatin1Char(' ')), QString::fromUtf8(row.events));
        EXPECT_EQ(connections.count() > before, row.connects);
        EXPECT_EQ(Texts::Instance()->localeChain(), QStringList{QString::fromUtf8(row.locale)});
        // The question and the parked parameters go together: the other event's parameters stay in
        // NewConnectionParams until the user answers, so one without the other would be a broken
        // state.
        const bool asked = popup() && popup()->Type() == PopUpComponent::NEW_CONNECTION_POPUP;
        EXPECT_EQ(asked, row.newConnectionAsked);
        EXPECT_EQ(RoomContext::NewConnectionParams() != nullptr, row.newConnectionAsked);
        // Only connectionParametersErrorEvent contains "Error". Rows with a missing display name
        // are left out on purpose, since their link was accepted and the join had already reported
        // connectingToRoom.
        if (QString::fromUtf8(row.events).contains(QLatin1String("Error")) || row.inRoom) {
            EXPECT_EQ(RoomContext::ConnectionParams(), heldBefore) << "nothing else changes";
        }
        if (row.inRoom) {
            EXPECT_TRUE(RoomContext::RoomEntered());
        }
    }
}

// Before a device profile is known the room counts as a phone, in the connect as elsewhere.
TEST_F(RoomController_, WithoutADeviceProfileTheConnectSaysPhone)
{
    RoomContext::setCurrentDeviceProperties(nullptr);
    join(launchLink());
    ASSERT_EQ(connections.count(), 1);
    // Has to be an ASSERT, since front() on an empty list is undefined and would end the run
    // instead of failing the test.
    ASSERT_EQ(record().connectArgs.size(), 1u);
    const amf::Value &map = record().connectArgs.front();
    EXPECT_EQ(map.get(QStringLiteral("fromPhone")).toString(), QStringLiteral("true"));
    EXPECT_EQ(map.get(QStringLiteral("fromTablet")).toString(), QStringLiteral("false"));
}

TEST_F(RoomController_, ConnectSendsTheThirteenKeysWithRetriesSwitchedOn)
{
    RoomContext::setCurrentDeviceProperties(&phone);
    // Switched off first, so that canReconnect() can be true below only because the join switched
    // retries on again.
    gateway().stopTryingToReconnect(false);
    join(launchLink());
    ASSERT_EQ(connections.count(), 1);
    // The path is built from the link in a fixed order: application, external system key,
    // institution key and event key. The first attempt uses RTMP on port 1935.
    EXPECT_EQ(record().url, QStringLiteral("RTMP://media.example.org:1935/zym/ext/inst/ev42"));
    ASSERT_EQ(record().connectArgs.size(), 1u);
    const amf::Value &map = record().connectArgs.front();
    // Compared as one ordered string, so a key that is added, dropped or moved in the connect map
    // fails here.
    EXPECT_EQ(keys(map), QStringLiteral("userSecurityToken,externalSystemKey,institutionKey,"
                                        "eventRoomKey,displayName,browserInfo,userIdentityKey,"
                                        "externalUserId,fromTablet,fromPhone,mobileVersionNumber,"
                                        "isDesktopSharingSubscriber,desktopSharingUserClientId"));
    EXPECT_EQ(map.get(QStringLiteral("displayName")).toString(), QStringLiteral("Zor Deru"));
    EXPECT_EQ(map.get(QStringLiteral("fromPhone")).toString(), QStringLiteral("true"));
    EXPECT_EQ(map.get(QStringLiteral("mobileVersionNumber")).toString(), QStringLiteral("2.1.0"));
    EXPECT_EQ(
        map.get(QStringLiteral("browserInfo")).toString(),
        QStringLiteral("OS: Android 14 | Version: 6.4 | Manufact: Zymcorp | Screen: 1024x768"));
    EXPECT_TRUE(gateway().canReconnect()) << "a join switches retries back on";

    // No answer within the connect timeout: the shell shows the connecting screen again and
    // the next attempt follows.
    events.clear();
    // The connect timeout fires at 10000 ms and only raises the event; the new connection follows
    // 100 ms later, which is why the count is checked after the second advance.
    vt.advance(10000);
    EXPECT_EQ(events, QStringList{QStringLiteral("connectingToRoom")});
    vt.advance(100);
    EXPECT_EQ(connections.count(), 2);
}

// Three joins run in a row without the server answering. The second has no display name, so it
// drops the first attempt but opens nothing; the third opens the second connection. Whatever the
// first connection still delivers must have no effect.
TEST_F(RoomController_, AJoinDuringAnAttemptReplacesIt)
{
    join(launchLink(QStringLiteral("ev1")));
    // Kept before the next joins, because conn() follows the latest connection and could no longer
    // reach this one.
    FakeNetConnection *first = conn();
    join(launchLink(QStringLiteral("ev2"), QString()));
    EXPECT_GE(connections.record(0).closeCount, 1) << "the first attempt is dropped";
    EXPECT_EQ(connections.count(), 1) << "the second join waits for a name";
    join(launchLink(QStringLiteral("ev3")));
    ASSERT_EQ(connections.count(), 2);
    EXPECT_TRUE(record().url.endsWith(QLatin1String("/ev3")));

    // The first attempt's late answer reaches nobody.
    events.clear();
    if (first)
        first->accept();
    EXPECT_TRUE(calls(0).isEmpty());
    EXPECT_TRUE(events.isEmpty());
    // Twice the connect timeout, so that a timer left over from the dropped attempt would have
    // fired by now and shown up as a call on the first connection.
    vt.advance(20000);
    EXPECT_TRUE(calls(0).isEmpty());
}

// Walks through both answers to the new-connection question. Cancel only drops the parked
// parameters and leaves the room, its connection and its parameters as they were. OK closes the
// old connection, makes the parked parameters current, clears the last user and branding, and
// connects without the exit events of a normal way out.
TEST_F(RoomController_, NewConnectionAnswers)
{
    enter();
    ui->cleanPopup();
    const auto current = RoomContext::ConnectionParams();
    join(launchLink(QStringLiteral("ev43")));
    ASSERT_TRUE(popup());
    EXPECT_EQ(popupTitle(), text("message.confirm.title.newConnection"));
    events.clear();
    tapCancel();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(RoomContext::NewConnectionParams(), nullptr);
    EXPECT_EQ(RoomContext::ConnectionParams(), current);
    EXPECT_TRUE(RoomContext::RoomEntered());
    EXPECT_EQ(record().closeCount, 0);

    // Switching: the shell goes from the room straight to the connecting screen.
    join(launchLink(QStringLiteral("ev44"), QString()));
    // Switched off while the question is open, so the final canReconnect() check proves that the
    // switch itself turns retries on, as an ordinary join does.
    gateway().stopTryingToReconnect(false);
    tapOk();
    EXPECT_EQ(events, QStringList{QStringLiteral("connectingToRoom")});
    // record(0) is the connection of the room being left, while record() without an index is the
    // latest one, here the connection to ev44.
    EXPECT_GT(connections.record(0).closeCount, 0);
    ASSERT_EQ(connections.count(), 2);
    EXPECT_TRUE(record().url.endsWith(QLatin1String("/ev44"))) << "an empty name does not stop it";
    EXPECT_EQ(RoomContext::ConnectionParams()->Event(), QStringLiteral("ev44"));
    EXPECT_EQ(RoomContext::NewConnectionParams(), nullptr);
    EXPECT_EQ(RoomContext::CurrentUser(), nullptr) << "the last room's user is not this room's";
    EXPECT_EQ(RoomContext::GuiData(), nullptr);
    EXPECT_FALSE(calls(0).contains(QStringLiteral("closeEventRoom")));
    EXPECT_TRUE(gateway().canReconnect());
}

TEST_F(RoomController_, ASwitchNeverClosesTheRoomForEverybody)
{
    // It has to be a teacher: for a student the closing flag sends nothing in the first place, and
    // the test would pass even if a switch respected the flag.
    enter(teacherSpec());
    ui->cleanPopup();
    RoomContext::setClosingRoom(true); // ticked in an exit pop-up that was then replaced
    join(launchLink(QStringLiteral("ev43")));
    tapOk();
    EXPECT_FALSE(calls(0).contains(QStringLiteral("closeEventRoom")));
    EXPECT_FALSE(RoomContext::CloseRoomRequestedByUser());
    EXPECT_EQ(connections.count(), 2);
}

// --- entry ------------------------------------------------------------------------------------

TEST_F(RoomController_, EntryKeepsTheUserAndTheBrandingAndReportsZeroBandwidth)
{
    // The entry is played step by step instead of through enter(), so that the effects of the
    // branding, the user record and the server's answer can be told apart.
    join(launchLink());
    accept();
    EXPECT_EQ(calls(), QStringList{QStringLiteral("enterEventRoom")});
    events.clear();
    sendBranding(QStringLiteral("https://survey.example.org/after"),
                 QStringLiteral("https://cdn.example.org/w.png"));
    EXPECT_EQ(events, QStringList{QStringLiteral("changeWallpaper:https://cdn.example.org/w.png")});
    EXPECT_EQ(menu->logoSource(), QUrl(QStringLiteral("https://cdn.example.org/l.png")));

    UserSpec spec;
    spec.multipleBoards = true;
    spec.totalPolls = 3;
    // Puts the login 4500 ms before the current time, which must come out as an offset of 4500.
    // The exact comparison holds only if epochMs() gives the same value here and when the record
    // is handled, so do not advance the clock in between.
    spec.loginMs = double(Timer::epochMs() - 4500);
    sendUser(spec);
    ASSERT_TRUE(RoomContext::CurrentUser());
    EXPECT_EQ(RoomContext::CurrentUser()->ClientId(), QStringLiteral("c-1"));
    EXPECT_TRUE(RoomContext::AllowUseMultipleWhiteboards());
    EXPECT_DOUBLE_EQ(RoomContext::CurrentOffsetTime(), 4500);
    EXPECT_EQ(RoomContext::Polls().size(), 3);
    ASSERT_EQ(calls().count(QStringLiteral("bandwidth.refreshBandwidthInfo")), 1);
    // back() works only while the bandwidth report is the last call sent after a user record; a
    // call added behind it would make the checks below look at the wrong one.
    const auto &bandwidth = record().calls.back();
    ASSERT_EQ(bandwidth.args.size(), 4u);
    EXPECT_EQ(bandwidth.args[0].toNumber(), 0);
    EXPECT_EQ(bandwidth.args[1].toNumber(), 0);
    EXPECT_EQ(bandwidth.args[2].toNumber(), 0);
    EXPECT_FALSE(bandwidth.args[3].toBool());
    // The report is sent without a result handler, so nothing in the entry waits for the server to
    // answer it.
    EXPECT_FALSE(bandwidth.onResult);

    // Once per record received.
    sendUser(spec);
    EXPECT_EQ(calls().count(QStringLiteral("bandwidth.refreshBandwidthInfo")), 2);

    events.clear();
    // The room counts as entered when this call is answered, not when the user record arrives;
    // successEnterRoom is raised at the same point.
    ASSERT_TRUE(answerCall(QStringLiteral("enterEventRoom")));
    EXPECT_EQ(events, QStringList{QStringLiteral("successEnterRoom")});
    EXPECT_TRUE(RoomContext::RoomEntered());
}

TEST_F(RoomController_, TheNextJoinDoesNotUseTheLastRoomsUserOrBranding)
{
    // A teacher's entry brings the broadcast configuration after the help. If the last user were
    // still set after the next join, that pop-up would follow the help here as well.
    enter(teacherSpec());
    controller->exitRoom();
    ASSERT_TRUE(RoomContext::CurrentUser()) << "kept by the clean-up";
    join(launchLink(QStringLiteral("ev2")));
    EXPECT_EQ(RoomContext::CurrentUser(), nullptr);
    EXPECT_EQ(RoomContext::GuiData(), nullptr);
    accept();
    // The server answers the entry without sending the user: only help is considered.
    ASSERT_TRUE(answerCall(QStringLiteral("enterEventRoom")));
    EXPECT_EQ(popupTitle(), text("message.helpPopup.Title"));
    tapOk();
    EXPECT_EQ(popup(), nullptr) << "no broadcast configuration for an unknown user";
}

// One entry: the user, the device and the stored settings in force before it, and the pop-ups that
// must then appear one after the other.
struct EntryRow {
    const char *name;
    UserSpec user;
    const char *os;
    bool showHelp;
    bool dontShowIos;
    bool breakout;
    // Text keys in the order of showing. An entry starting with '<' is compared literally, as the
    // breakout title is set by the test and is not looked up in the bundle.
    QStringList titles;
};

// The rows pin one order: help, iOS warning, breakout message, broadcast configuration. Help
// depends only on its setting. The warning needs a teacher on an iPad or iPhone who has not
// switched it off, and the configuration needs a teacher. So a teacher on an iPhone with help
// switched off sees the warning and then the configuration, while a student on an iPad sees only
// the help.
TEST_F(RoomController_, EntryPopUpOrder)
{
    UserSpec student;
    const UserSpec teacher = teacherSpec();
    const EntryRow rows[] = {
        {"student", student, "iPad OS 17", true, false, false, {"message.helpPopup.Title"}},
        {"student without help", student, "Android 14", false, false, false, {}},
        {"teacher on an iPad with the defaults",
         teacher,
         "iPad OS 17",
         true,
         false,
         false,
         {"message.helpPopup.Title", "message.iosWarning.title", "message.configstreaming.title"}},
        {"teacher on an iPhone without help",
         teacher,
         "iPhone OS 17",
         false,
         false,
         false,
         {"message.iosWarning.title", "message.configstreaming.title"}},
        {"teacher on an iPad who switched the warning off",
         teacher,
         "iPad OS 17",
         true,
         true,
         false,
         {"message.helpPopup.Title", "message.configstreaming.title"}},
        {"teacher on Android",
         teacher,
         "Android 14",
         true,
         false,
         false,
         {"message.helpPopup.Title", "message.configstreaming.title"}},
        {"student during a breakout session",
         student,
         "iPad OS 17",
         true,
         false,
         true,
         {"message.helpPopup.Title", "<breakout>"}},
        {"teacher during a breakout session",
         teacher,
         "Android 14",
         false,
         false,
         true,
         {"<breakout>", "message.configstreaming.title"}},
    };
    for (const EntryRow &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        setDevice(QString::fromUtf8(row.os));
        AppStorageManager::Instance().setShowHelpPopupOnConnect(row.showHelp);
        AppStorageManager::Instance().setDontShowIosWarningOnConnect(row.dontShowIos);
        // The device, the settings and the breakout state must be in place before enter(), because
        // the entry decides from them which pop-ups to queue.
        RoomContext::setBreakoutRoomsActive(row.breakout);
        RoomContext::setBreakoutRoomsMessageTitleText(QStringLiteral("<breakout>"));
        enter(row.user);
        QStringList shown;
        // Confirms one pop-up after another until none is left. The longest expected chain has
        // three, so the limit of six still shows surplus pop-ups in the comparison but stops a
        // pop-up that keeps coming back from hanging the test.
        for (int guard = 0; popup() && guard < 6; ++guard) {
            shown << popupTitle();
            tapOk();
        }
        QStringList expected;
        for (const QString &key : row.titles)
            expected << (key.startsWith(QLatin1Char('<')) ? key : text(key.toUtf8().constData()));
        EXPECT_EQ(shown, expected);
        // Follows the breakout state alone: it is set for the student too, who never gets the
        // configuration pop-up, and it is still set after the last pop-up was confirmed.
        EXPECT_EQ(RoomContext::ShowBroadcastConfigAfterMessage(), row.breakout);
    }
}

TEST_F(RoomController_, EntryPopUpsWaitForTheUserAndKeepOnePopUp)
{
    setDevice(QStringLiteral("iPad OS 17"));
    enter(teacherSpec());
    ASSERT_TRUE(popup());
    PopUpComponent *first = popup();
    EXPECT_TRUE(first->IsWaitingForAction());
    EXPECT_EQ(first->Type(), PopUpComponent::HELP_POPUP);
    // The iOS warning and the broadcast configuration wait behind the help that is already
    // showing.
    EXPECT_EQ(first->queuedSetUps(), 2);
    tapOk();
    // Compares the object itself: a follow-up refills the open pop-up, so code holding a pointer
    // to it stays valid from one message to the next.
    EXPECT_EQ(popup(), first) << "the follow-ups show in the same pop-up";
    EXPECT_EQ(popupTitle(), text("message.iosWarning.title"));
}

TEST_F(RoomController_, CheckBoxesOfTheEntryPopUpsAreStoredAtOnce)
{
    setDevice(QStringLiteral("iPhone OS 17"));
    enter(teacherSpec());
    auto *help = qobject_cast<HelpComponent *>(popup()->customContent());
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->ShowOnStartupChecked());
    help->toggleShowOnStartup();
    // A second manager opened on the same path reads what was written to storage. Asking the
    // shared instance would prove only that the value is held in memory.
    EXPECT_FALSE(AppStorageManager(storage.path()).ShowHelpPopupOnConnect());
    help->toggleShowOnStartup();
    EXPECT_TRUE(AppStorageManager(storage.path()).ShowHelpPopupOnConnect());
    tapOk();
    auto *warning = qobject_cast<IosWarningComponent *>(popup()->customContent());
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->DontShowIosWarningAgainChecked());
    warning->toggleDontShowAgain();
    EXPECT_TRUE(AppStorageManager(storage.path()).DontShowIosWarningOnConnect());
}

// --- ways out ---------------------------------------------------------------------------------

struct WayOut {
    const char *name;
    UserSpec user;
    // Runs in the entered room with a notice open. It may check states in between; the clean-up is
    // checked by the loop afterwards.
    std::function<void()> act;
    // Everything raised from the start of act until well after the close wait, so a second exit
    // event would fail the row too.
    QStringList events;
    // Methods called on the room's connection after the entry, in order.
    QStringList calls;
    bool connectionClosed;
};

// Each row leaves the room in a different way, yet all must end in the same state: one final
// event, a closed connection, no pop-up and the room flags and parameters reset. A new way out
// belongs in this table, so that it is held to the same clean-up.
TEST_F(RoomController_, EveryWayOutEndsInOneCleanUp)
{
    // The after-meeting address with its placeholder filled by the user's token in percent
    // encoding: "tok 1/2" becomes "tok%201%2F2", the space turning into %20 and the slash into
    // %2F.
    const QString survey =
        QStringLiteral("successExitRoom:https://survey.example.org/after?t=tok%201%2F2");
    const QString leave = QStringLiteral("changeWallpaper:");
    const QString closeRoom = QStringLiteral("closeEventRoom");
    const UserSpec student;
    const UserSpec teacher = teacherSpec();
    const WayOut rows[] = {
        {"a student's exit",
         student,
         [this] { controller->exitRoom(); },
         {leave, survey},
         {},
         true},
        {"a teacher's exit without the close box",
         teacher,
         [this] { controller->exitRoom(); },
         {leave, survey},
         {},
         true},
        {"a teacher closes the room and the server answers",
         teacher,
         [this] {
             RoomContext::setClosingRoom(true);
             controller->exitRoom();
             // The wallpaper is reset as soon as the exit starts, while successExitRoom is held
             // back until the server answers, the wait runs out or the connection drops.
             EXPECT_EQ(events, QStringList{QStringLiteral("changeWallpaper:")});
             EXPECT_TRUE(RoomContext::CloseRoomRequestedByUser());
             EXPECT_EQ(record().closeCount, 0) << "the connection waits for the answer";
             vt.advance(3000);
             ASSERT_TRUE(answerCall(QStringLiteral("closeEventRoom")));
         },
         {leave, survey},
         {closeRoom},
         true},
        {"a teacher's close without an answer ends after the wait",
         teacher,
         [this] {
             RoomContext::setClosingRoom(true);
             controller->exitRoom();
             // One millisecond before the wait ends, the wallpaper event must still be the only
             // one. The loop's own advance then crosses the limit and lets the exit finish.
             vt.advance(RoomController::CloseRoomAnswerTimeoutMs - 1);
             EXPECT_EQ(events.size(), 1);
         },
         {leave, survey},
         {closeRoom},
         true},
        {"a teacher's close whose connection drops before the answer",
         teacher,
         [this] {
             // While a close is pending, a dropped connection counts as the end of the exit. The
             // survey address is therefore reported, and not the connection error that the same
             // drop causes in a running room.
             RoomContext::setClosingRoom(true);
             controller->exitRoom();
             conn()->reportClosed();
         },
         {leave, survey},
         {closeRoom},
         true},
        {"the close box of a student closes nothing",
         student,
         [this] {
             RoomContext::setClosingRoom(true);
             controller->exitRoom();
         },
         {leave, survey},
         {},
         true},
        {"no current user: the close box closes nothing",
         teacher,
         [this] {
             // Without a user there is neither a teacher role to allow closing the room nor a
             // token for the address, which is why the expected address ends in "t=" with nothing
             // behind it.
             RoomContext::setCurrentUser(nullptr);
             RoomContext::setClosingRoom(true);
             controller->exitRoom();
         },
         {leave, QStringLiteral("successExitRoom:https://survey.example.org/after?t=")},
         {},
         true},
        {"the server closes the room and the user confirms",
         student,
         [this] {
             // The server's notice closes the connection at once, but the survey address is
             // reported only after the user confirms. Nothing is queued behind this pop-up, so
             // confirming it cannot bring up another message of a room that is gone.
             invoke(QStringLiteral("roomClosed"));
             ASSERT_TRUE(popup());
             EXPECT_EQ(popup()->Type(), PopUpComponent::ROOM_CLOSED_POPUP);
             EXPECT_EQ(popup()->queuedSetUps(), 0);
             EXPECT_EQ(record().closeCount, 1) << "nothing more comes over it";
             tapOk();
         },
         {QStringLiteral("leavingRoom"), survey},
         {},
         true},
        {"the connection drops in the room",
         student,
         [this] { conn()->reportClosed(); },
         {QStringLiteral("exitRoomDueError:") + text("message.error.connectionClosed")},
         {},
         true},
        {"a failed call with a known key in its parameters",
         student,
         [this] {
             // Both keys are known to the bundle, and the one under "parameters" wins over the one
             // under "application". The next two rows cover the fallbacks: the application key
             // when it stands alone, and the default text when the key is unknown, so a raw key
             // never reaches the user.
             conn()->reportCallFailed(
                 {{QStringLiteral("parameters"), QStringLiteral("message.error.meetingFinished")},
                  {QStringLiteral("application"), QStringLiteral("message.error.genericProblem")}});
         },
         {QStringLiteral("exitRoomDueError:") + text("message.error.meetingFinished")},
         {},
         true},
        {"a failed call with only an application key",
         student,
         [this] {
             conn()->reportCallFailed(
                 {{QStringLiteral("application"), QStringLiteral("message.error.genericProblem")}});
         },
         {QStringLiteral("exitRoomDueError:") + text("message.error.genericProblem")},
         {},
         true},
        {"a failed call with an unknown key",
         student,
         [this] {
             conn()->reportCallFailed({{QStringLiteral("application"), QStringLiteral("no.such")}});
         },
         {QStringLiteral("exitRoomDueError:") + text("message.error.default")},
         {},
         true},
        {"the server disconnects the user",
         student,
         [this] { invoke(QStringLiteral("disconnectUserFromRoom"), {amf::Value()}); },
         {QStringLiteral("cantConnectToRoom")},
         {},
         true},
    };
    for (const WayOut &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
        enter(row.user);
        // A notice of this room is open when it ends.
        ui->genericNotificationPopup(QStringLiteral("a notice"), QString(), QStringLiteral("OK"),
                                     [this] { ui->closePopup(); });
        // Calls from this index on belong to the way out; those before it were made by the entry
        // and are left out of the comparison.
        const size_t entryCalls = record().calls.size();
        events.clear();

        row.act();
        // Twice the wait, for two reasons: a close without an answer gets to its end, and a wait
        // that was not cancelled after an answer or a drop would fire and add a second exit event.
        vt.advance(2 * RoomController::CloseRoomAnswerTimeoutMs);

        EXPECT_EQ(events, row.events);
        QStringList after;
        for (size_t i = entryCalls; i < connections.record(0).calls.size(); ++i)
            after << connections.record(0).calls[i].method;
        EXPECT_EQ(after, row.calls);
        EXPECT_EQ(connections.record(0).closeCount > 0, row.connectionClosed);
        EXPECT_EQ(connections.count(), 1) << "a room that ends is not joined again";
        EXPECT_FALSE(RoomContext::RoomEntered());
        EXPECT_FALSE(RoomContext::RoomClosed());
        EXPECT_FALSE(RoomContext::CloseRoomRequestedByUser());
        EXPECT_FALSE(RoomContext::ClosingRoom());
        EXPECT_EQ(RoomContext::ConnectionParams(), nullptr) << "cleaned";
        EXPECT_EQ(popup(), nullptr) << "no pop-up outlives the room";
        EXPECT_FALSE(RoomContext::IsShowingPopUp());
    }
}

// Failures before the room is entered. A refusal with a reason ends the join at once, with the
// text when the bundle knows the reason and with none when it does not. A plain failure goes to
// the next attempt instead, until no attempts are left.
TEST_F(RoomController_, ConnectFailuresBeforeEntry)
{
    struct Row {
        const char *name;
        std::function<void()> act;
        QStringList events;
    };
    const Row rows[] = {
        {"refused with a reason the bundle knows",
         [this] {
             conn()->rejectWithReason(QStringLiteral("message.error.meetingNotStarted"),
                                      QStringLiteral("not yet"));
         },
         {QStringLiteral("exitRoomDueError:") + text("message.error.meetingNotStarted")}},
        {"refused with a reason the bundle does not know",
         [this] { conn()->rejectWithReason(QStringLiteral("no.such.reason"), QString()); },
         {QStringLiteral("exitRoomDueError:<none>")}},
        {"the ladder runs out",
         [this] {
             // Each failure raises connectingToRoom, and 100 ms later the next attempt is open for
             // conn() to find. The fourth failure raises it as well and then cantConnectToRoom,
             // which gives four events and the final one. The event of the join itself was cleared
             // before.
             for (int attempt = 0; attempt < 4; ++attempt) {
                 conn()->failPlain();
                 vt.advance(100);
             }
         },
         {QStringLiteral("connectingToRoom"), QStringLiteral("connectingToRoom"),
          QStringLiteral("connectingToRoom"), QStringLiteral("connectingToRoom"),
          QStringLiteral("cantConnectToRoom")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        join(launchLink());
        events.clear();
        row.act();
        vt.advance(30000);
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(RoomContext::ConnectionParams(), nullptr);
    }
    // Still looks at the last row, since the fixture is not rebuilt after the loop: three attempts
    // over RTMP on port 1935, then one over RTMPT on port 80.
    EXPECT_EQ(connections.urls(),
              (QStringList{QStringLiteral("RTMP://media.example.org:1935/zym/ext/inst/ev42"),
                           QStringLiteral("RTMP://media.example.org:1935/zym/ext/inst/ev42"),
                           QStringLiteral("RTMP://media.example.org:1935/zym/ext/inst/ev42"),
                           QStringLiteral("RTMPT://media.example.org:80/zym/ext/inst/ev42")}));
}

TEST_F(RoomController_, AJoinAfterAnExitRetriesAndReports)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter();
    controller->exitRoom();
    EXPECT_FALSE(gateway().canReconnect());
    events.clear();
    join(launchLink(QStringLiteral("ev2")));
    conn()->failPlain();
    vt.advance(100);
    // Three in all: the room that was left, the failed attempt and its retry. Leaving a room
    // switches retries off, so without the next join switching them on there would be only two.
    EXPECT_EQ(connections.count(), 3) << "the first failed attempt of the next join is retried";
    conn()->accept();
    EXPECT_EQ(calls(), QStringList{QStringLiteral("enterEventRoom")});
}

TEST_F(RoomController_, RetryWithRetriesOffEndsTheJoin)
{
    // A server notice switched retries off on a connection that then asks for a retry.
    join(launchLink());
    // Must come after the join, which switches retries on and would undo it.
    gateway().stopTryingToReconnect(false);
    events.clear();
    conn()->failPlain();
    EXPECT_EQ(events, (QStringList{QStringLiteral("connectingToRoom"),
                                   QStringLiteral("cantConnectToRoom")}));
}

TEST_F(RoomController_, AReconnectionLoopEndsLikeAFailedConnect)
{
    // The limit is static and shared by the whole test program. It is put back right after the
    // failure is handled, since the retries in other tests depend on it. With a limit of zero, the
    // very first retry already counts as a loop.
    const int limit = ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS;
    ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 0;
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter();
    controller->exitRoom();
    join(launchLink(QStringLiteral("ev2")));
    events.clear();
    conn()->failPlain();
    ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = limit;
    EXPECT_EQ(events, (QStringList{QStringLiteral("connectingToRoom"),
                                   QStringLiteral("cantConnectToRoom")}));
    vt.advance(1000);
    // The room that was left and one attempt; the extra second shows that no later retry is
    // waiting.
    EXPECT_EQ(connections.count(), 2);
}

TEST_F(RoomController_, AfterMeetingAddress)
{
    struct Row {
        const char *address;
        const char *token;
        const char *reported;
    };
    // Only the first placeholder is filled, and the '&' in the token becomes %26 so that it cannot
    // begin a new query parameter. Addresses with the javascript or file scheme are reported as
    // empty, while "HTTP" in capitals is accepted and passed on unchanged.
    const Row rows[] = {
        {"https://s.example.org/a?t={userToken}&u={userToken}", "a b&c",
         "https://s.example.org/a?t=a%20b%26c&u={userToken}"},
        {"", "t", ""},
        {"javascript:alert(1)//{userToken}", "t", ""},
        {"file:///etc/passwd", "t", ""},
        {"HTTP://s.example.org/x", "t", "HTTP://s.example.org/x"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.address);
        TearDown();
        SetUp();
        AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
        // Played by hand so that the row's address can be sent with the branding before the user
        // record brings the token.
        join(launchLink());
        accept();
        sendBranding(QString::fromUtf8(row.address));
        UserSpec spec;
        spec.token = QString::fromUtf8(row.token);
        sendUser(spec);
        answerCall(QStringLiteral("enterEventRoom"));
        events.clear();
        controller->exitRoom();
        // Index 0 is the wallpaper reset, so the exit event is at index 1. value() returns an
        // empty string when that event is missing, which fails the comparison instead of reading
        // past the end.
        EXPECT_EQ(events.value(1),
                  QStringLiteral("successExitRoom:") + QString::fromUtf8(row.reported));
    }
    // Without branding the address is none.
    TearDown();
    SetUp();
    join(launchLink());
    accept();
    answerCall(QStringLiteral("enterEventRoom"));
    events.clear();
    controller->exitRoom();
    EXPECT_EQ(events, (QStringList{QStringLiteral("changeWallpaper:"),
                                   QStringLiteral("successExitRoom:")}));
}

// --- notices in the room ----------------------------------------------------------------------

TEST_F(RoomController_, RecordingStartedByTheUser)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter(teacherSpec());
    ui->cleanPopup();
    RoomContext::setIsMainMenuVisible(true);
    // Together these two flags make the notice the answer to the user's own request, which brings
    // the delayed menu and flash sequence. The notice must clear both, or the next notice, perhaps
    // caused by somebody else, would be treated the same way.
    RoomContext::setIsPendingRecording(true);
    RoomContext::setRecordingActionByUser(true);
    invoke(QStringLiteral("notifyRecordingStarted"), {amf::Value()});
    EXPECT_TRUE(RoomContext::IsRecording());
    EXPECT_FALSE(RoomContext::IsPendingRecording());
    EXPECT_FALSE(RoomContext::RecordingActionByUser());
    // Stops at 299 ms and then goes one further, to pin the closing of the menu to exactly 300 ms.
    // The flash starts at 600 ms, and the dot waits until its animation is over.
    vt.advance(299);
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    vt.advance(1);
    EXPECT_FALSE(RoomContext::IsMainMenuVisible()) << "the menu the entry left open closes";
    EXPECT_FALSE(recording->isAnimating());
    vt.advance(300);
    EXPECT_TRUE(recording->isAnimating());
    EXPECT_FALSE(menu->showRecordingNotificacion());
    vt.advance(recording->animationDuration() + 100);
    EXPECT_TRUE(menu->showRecordingNotificacion()) << "the dot shows once the flash ends";
}

TEST_F(RoomController_, RecordingTimersNeverOpenAMenuOrOutliveTheRoom)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter(teacherSpec());
    RoomContext::setIsMainMenuVisible(true);
    RoomContext::setRecordingActionByUser(true);
    invoke(QStringLiteral("notifyRecordingStoped"), {amf::Value()});
    // Closed within the 300 ms delay. When the timer fires it must see that the menu is already
    // closed; simply toggling would open it again.
    RoomContext::setIsMainMenuVisible(false); // the user closed it meanwhile
    vt.advance(1000);
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());

    RoomContext::setRecordingActionByUser(true);
    invoke(QStringLiteral("notifyRecordingStarted"), {amf::Value()});
    controller->exitRoom();
    // Set after the exit, so that a timer surviving the room would be caught closing the menu. The
    // flash and the dot are checked for the same reason.
    RoomContext::setIsMainMenuVisible(true);
    vt.advance(5000);
    EXPECT_TRUE(RoomContext::IsMainMenuVisible()) << "no toggle after the room was left";
    EXPECT_FALSE(recording->isAnimating());
    EXPECT_FALSE(menu->showRecordingNotificacion());
}

// Without the user's own action there is no delay: the dot appears and disappears with the notice,
// with no time passing in between, and the menu stays as it is.
TEST_F(RoomController_, RecordingNoticesFromOthers)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter();
    invoke(QStringLiteral("notifyRecordingStarted"), {amf::Value()});
    EXPECT_TRUE(menu->showRecordingNotificacion());
    invoke(QStringLiteral("notifyRecordingStoped"), {amf::Value()});
    EXPECT_FALSE(menu->showRecordingNotificacion());
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
    invoke(QStringLiteral("notifyRecordingStartFailed"), {amf::Value()});
    EXPECT_EQ(popupTitle(), text("message.error.genericErrorTitle"));
    EXPECT_EQ(popup()->MessageText(), text("message.error.recordingStartFailedMessage"));
    // The second failure replaces the text of the message still showing instead of queueing behind
    // it, so a single OK leaves no pop-up.
    invoke(QStringLiteral("notifyRecordingStopFailed"), {amf::Value()});
    EXPECT_EQ(popup()->MessageText(), text("message.error.recordingStopFailedMessage"));
    tapOk();
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(RoomController_, HandLowered)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    enter();
    // The notice carries a JSON array as a string: first the participant whose hand was lowered,
    // then the teacher who did it. The current user is "c-1", so only the notice naming that id
    // may lower the hand and show a message.
    const QJsonObject teacher{{QStringLiteral("clientId"), QStringLiteral("c-9")},
                              {QStringLiteral("firstName"), QStringLiteral("Zez")}};
    const QJsonObject other{{QStringLiteral("clientId"), QStringLiteral("c-2")}};
    const QJsonObject self{{QStringLiteral("clientId"), QStringLiteral("c-1")}};
    auto lowered = [&](const QJsonObject &who) {
        return amf::Value(QString::fromUtf8(
            QJsonDocument(QJsonArray{who, teacher}).toJson(QJsonDocument::Compact)));
    };
    RoomContext::setHandRaised(true);
    invoke(QStringLiteral("notifyParticipantHandLowered"), {lowered(other)});
    EXPECT_TRUE(RoomContext::HandRaised());
    EXPECT_EQ(popup(), nullptr);
    invoke(QStringLiteral("notifyParticipantHandLowered"), {lowered(self)});
    EXPECT_FALSE(RoomContext::HandRaised());
    ASSERT_TRUE(popup());
    QString expected = text("message.notification.userHandLowered");
    // Nine is the length of "%teacher%", so exactly the placeholder is replaced by the first name
    // "Zez".
    expected.replace(expected.indexOf(QLatin1String("%teacher%")), 9, QStringLiteral("Zez"));
    EXPECT_EQ(popup()->MessageText(), expected);

    // Without a current user the notice is ignored.
    ui->cleanPopup();
    RoomContext::setCurrentUser(nullptr);
    invoke(QStringLiteral("notifyParticipantHandLowered"), {lowered(self)});
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(RoomController_, FloorGivenAndRefused)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    UserSpec spec;
    spec.broadcastRights = true;
    spec.whiteboardRight = true;
    enter(spec);
    RoomContext::setCurrentBroadcastStream(ownStream());
    RoomContext::setHandRaised(true);
    // The document list and the whiteboard selection are opened first, so that their closing can
    // be traced to the withdrawn whiteboard right.
    RoomContext::setShowDocumentsList(true);
    RoomContext::setWhiteboardSelectionVisible(true);

    // Same broadcast rights, whiteboard right withdrawn.
    UserSpec next = spec;
    next.whiteboardRight = false;
    // The new user record is weighed against the rights held until now: with unchanged broadcast
    // rights the stream must go on, although another right changed. The record then becomes the
    // current user, as the whiteboard check shows.
    invoke(QStringLiteral("floorGiven"), {amf::Value(userJson(next))});
    EXPECT_TRUE(RoomContext::CurrentBroadcastStream()) << "the own stream keeps running";
    EXPECT_FALSE(RoomContext::ShowDocumentsList());
    EXPECT_FALSE(RoomContext::WhiteboardSelectionVisible());
    EXPECT_FALSE(RoomContext::HandRaised());
    EXPECT_FALSE(RoomContext::CurrentUser()->IsAllowedToWriteInWhiteboard());
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->Type(), PopUpComponent::PERMISSIONS_CHANGE_POPUP);

    // Broadcast rights withdrawn: the stream stops; the open notice gets its buttons anew.
    next.broadcastRights = false;
    // Remembered to show that the second change reuses the open pop-up, with the Continue button
    // and without Cancel.
    PopUpComponent *notice = popup();
    invoke(QStringLiteral("floorGiven"), {amf::Value(userJson(next))});
    EXPECT_EQ(RoomContext::CurrentBroadcastStream(), nullptr);
    EXPECT_EQ(popup(), notice);
    EXPECT_EQ(notice->OkButtonText(), text("message.permission.continue"));
    EXPECT_FALSE(notice->ShowCancelButton());

    invoke(QStringLiteral("giveFloorDenied"),
           {amf::Value(QStringLiteral("[{\"clientId\":\"c-2\"}]"))});
    EXPECT_EQ(popup()->Type(), PopUpComponent::GENERIC_MESSAGE_POPUP);
    EXPECT_EQ(popup()->MessageText(), text("message.error.publishStreamFailed.message"));
}

TEST_F(RoomController_, PublishRefused)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    UserSpec spec;
    spec.broadcastRights = true;
    enter(spec);
    RoomContext::setCurrentBroadcastStream(ownStream());
    // The notice brings only an empty object, and the stream is dropped and the message shown all
    // the same.
    invoke(QStringLiteral("streamPublishDenied"), {amf::Value(QStringLiteral("{}"))});
    EXPECT_EQ(RoomContext::CurrentBroadcastStream(), nullptr);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->MessageText(), text("message.error.publishStreamFailed.message"));
}

TEST_F(RoomController_, ControllersAreMadeInTheirOrder)
{
    EXPECT_TRUE(room->streamingController());
    EXPECT_TRUE(room->whiteboardController());
    EXPECT_TRUE(room->breakoutRoomsController());
    EXPECT_TRUE(room->pollsController());
    EXPECT_TRUE(room->chatController());
    EXPECT_TRUE(room->documentsController());
    EXPECT_TRUE(room->participantsController());
    EXPECT_TRUE(room->uiController());
    // Children of the room view in the order they were made.
    QList<QObject *> order;
    // Qt keeps children in the order in which they were added, so this list gives the order of
    // construction as long as each controller gets the view as its parent when it is made.
    for (QObject *child : room->children()) {
        // Keeps only the controllers, so other children of the view do not shift the positions
        // compared below.
        if (qobject_cast<BaseController *>(child))
            order << child;
    }
    const QList<QObject *> expected = {static_cast<QObject *>(room->streamingController()),
                                       static_cast<QObject *>(room->whiteboardController()),
                                       static_cast<QObject *>(room->breakoutRoomsController()),
                                       static_cast<QObject *>(room->pollsController()),
                                       static_cast<QObject *>(room->chatController()),
                                       static_cast<QObject *>(room->documentsController()),
                                       static_cast<QObject *>(room->participantsController()),
                                       static_cast<QObject *>(room->uiController())};
    // The room controller is made first but makes the others from its constructor, so it is
    // the first child; the eight follow in their order.
    ASSERT_EQ(order.size(), 9);
    EXPECT_EQ(order.first(), room->roomController());
    EXPECT_EQ(order.mid(1), expected);
}
