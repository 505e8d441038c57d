/*
 * Drives a ZymGateway over fake connections in virtual time and checks what it raises, which
 * addresses it tries and what it sends. A Harness owns the clock, the connection factory, the
 * gateway and an ordered event log. A typical test connects, makes the newest fake connection
 * answer, advances the time where timers matter, and compares the log and the factory's records
 * with expected values. Retry, time-out and loop-guard behaviour is covered by a table of small
 * step scripts that runStep carries out. Separate tests cover replaced connections, event
 * contents, connect arguments, remote calls and the debug log.
 */
#include "fakenetconnection.h"

#include "gateway/entities/bandwidthinfo.h"
#include "gateway/events/callfailedevent.h"
#include "gateway/events/connectionexceptionevent.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/notifygoingtoreconnect.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/time/virtualtime.h"
#include "support/logcapture.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using vz::test::FakeConnectionFactory;

namespace {

// Only these types reach Harness::events. An event raised under another type goes unnoticed by the
// log checks, which is why the latency loopback test keeps its own counter.
const QStringList kWatched = {
    GatewayEvent::EVENT_CONNECTIONSUCCESS,
    GatewayEvent::EVENT_CONNECTIONFAILED,
    GatewayEvent::EVENT_CONNECTIONCLOSED,
    GatewayEvent::EVENT_RECONNECTIONLOOP,
    GatewayEvent::EVENT_ROOMENTERED,
    GatewayEvent::EVENT_ROOMCLOSED,
    NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT,
    ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION,
    CallFailedEvent::EVENT_CALLFAILEDEVENT,
};

// The values are short and distinct so that each can be recognised later: h is the host, and a, e,
// i and v make up the URL path. Protocol and port are not passed, so the RTMP and 1935 of the
// first attempt have to come from elsewhere. The name is percent-encoded on purpose;
// ConnectParameterMap expects it to be sent as "Zor Deru".
std::shared_ptr<ConnectionParameters> launchLinkParams()
{
    return std::make_shared<ConnectionParameters>(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("es-AR"), QStringLiteral("e"),
        QStringLiteral("i"), QStringLiteral("v"), QStringLiteral("Zor%20Deru"),
        QStringLiteral("tok"));
}

// A gateway on fake connections in virtual time, with a log of what it raised.
struct Harness {
    // Members are built from top to bottom and destroyed in reverse. The clock therefore exists
    // before the gateway and outlives it, and the factory is ready when the gateway's initialiser
    // asks for it. Keep this order.
    VirtualTime time;
    FakeConnectionFactory connections;
    ZymGateway gateway{connections.factory()};
    // The gateway shares this object after connect(), so tests can read back what it wrote, and a
    // test may put in other parameters before connecting.
    std::shared_ptr<ConnectionParameters> params = launchLinkParams();
    QStringList events;
    // Together the two defaults describe a tablet: mobile but not a phone.
    bool mobile = true;
    bool phone = false;

    Harness()
    {
        // The lambda keeps the address of this Harness, so a Harness must stay where it was built
        // and not be copied or moved.
        for (const QString &type : kWatched)
            gateway.addEventListener(type, [this](Event &e) { events << e.type(); });
    }
    // Answers every retry notice as the room controller does.
    void retryOnNotice()
    {
        // A failed attempt only raises the notice; the retry starts with readyToReconnect. Here
        // that call comes from inside the notice's own dispatch, so the gateway is also exercised
        // for re-entry.
        gateway.addEventListener(NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT,
                                 [this](Event &) { gateway.readyToReconnect(); });
    }
    void connect()
    {
        // 10000 is the connect time-out in milliseconds: without any status by then the attempt
        // counts as failed. The system string is sent as browserInfo and the last argument as
        // mobileVersionNumber.
        gateway.connectToServer(params, 10000, QStringLiteral("Android 13"), mobile, phone,
                                QStringLiteral("2.1.0"));
    }
    // Joined with single spaces to match the form of the expected strings. An empty log gives an
    // empty string.
    QString eventLog() const { return events.join(QLatin1Char(' ')); }
};

// One table row. The checks at the end default to "not checked", so a row can stop after its last
// interesting value and fill earlier gaps with -1.
struct Scenario {
    const char *name;
    bool mobile;
    // When false, nothing answers the notice, and the script has to use the "ready" step if it
    // wants a retry.
    bool retryOnNotice;
    // Steps separated by spaces and played in order by runStep. "wait:N" advances the clock by N
    // milliseconds.
    const char *script;
    // The complete log in order, so an extra or repeated event fails the row just as a missing one
    // does.
    const char *events;
    // One address for each connection made, retries included, so the number of addresses also
    // checks the number of attempts.
    const char *urls;
    int errors = -1;        // connectionErrors afterwards, -1: not checked
    int successes = -1;     // reconnectionSuccessCounter afterwards
    int canReconnect = -1;  // 0 or 1
    int lastClosed = -1;    // whether the current connection was closed
    const char *protocol{}; // the caller's parameters afterwards
};

// Turns one script word into a call on the gateway or a report from a fake connection. It must
// return void, because FAIL() leaves the function with a plain return; the caller has to look for
// the failure itself.
void runStep(Harness &h, const QString &step)
{
    // Looked up at the moment of use, since both new joins and retries put a newer connection in
    // last place.
    auto current = [&h] { return h.connections.last(); };
    // Needs at least two connections: with a count of 2 it picks index 0, the one that was
    // replaced. Use the "stale:" steps only after a second attempt.
    auto previous = [&h] { return h.connections.connection(h.connections.count() - 2); };
    if (step == "connect")
        h.connect();
    else if (step == "ok")
        current()->accept();
    else if (step == "fail")
        current()->failPlain();
    else if (step == "reject")
        current()->rejectWithReason(QStringLiteral("error.room.full"), QStringLiteral("full"));
    else if (step == "rejectNoApp")
        current()->report(rtmp::status::ConnectRejected, QStringLiteral("error"));
    else if (step == "rejectStatusLevel")
        current()->report(rtmp::status::ConnectRejected, QStringLiteral("status"),
                          {{QStringLiteral("application"), QStringLiteral("error.x")}});
    else if (step == "closed")
        current()->reportClosed();
    else if (step == "callfail")
        current()->reportCallFailed({{QStringLiteral("application"), QStringLiteral("e.app")}});
    else if (step == "other")
        current()->report(QStringLiteral("NetConnection.Connect.NetworkChange"),
                          QStringLiteral("status"));
    else if (step == "stale:ok")
        previous()->accept();
    else if (step == "stale:fail")
        previous()->failPlain();
    else if (step == "stale:closed")
        previous()->reportClosed();
    else if (step == "stale:reject")
        previous()->rejectWithReason(QStringLiteral("error.x"), QStringLiteral("x"));
    else if (step == "ready")
        h.gateway.readyToReconnect();
    else if (step == "close")
        h.gateway.close();
    else if (step == "stop")
        h.gateway.stopTryingToReconnect();
    else if (step == "stopNoClose")
        h.gateway.stopTryingToReconnect(false);
    else if (step == "enable")
        h.gateway.enableReconnections();
    else if (step == "reset")
        h.gateway.resetAmountOfConnectionErrors();
    else if (step.startsWith("wait:"))
        h.time.advance(step.mid(5).toLongLong());
    else
        FAIL() << "unknown step " << step.toStdString();
}

// RTMP://h:1935/... for the three RTMP attempts, RTMPT://h:80/... for the last.
#define A_RTMP "RTMP://h:1935/a/e/i/v"
#define A_RTMPT "RTMPT://h:80/a/e/i/v"
// These are macros because the table joins them with neighbouring string literals at compile time,
// which a constant would not allow.
#define NOTICE "notifyGoingToReconnect"

// The error count, the close and the 100 ms delay belong to readyToReconnect, not to the failure.
// So an unanswered failure expects 0 errors and an open connection, and an answered one expects 1
// and a closed connection. The timer rows connect at 0 and 5000 ms. Waiting 9999 more reaches
// 14999, past the first attempt's limit of 10000 but 1 ms short of the second's 15000, so nothing
// may be raised; waiting 10000 brings exactly one notice.
const Scenario kScenarios[] = {
    {"first attempt address from launch-link parameters", true, false, "connect", "", A_RTMP},
    {"without the mobile flag the host gets the protocol prefix", false, false, "connect", "",
     "RTMP://rtmp.h:1935/a/e/i/v"},
    {"success", true, false, "connect ok", "connectionSuccess", A_RTMP, 0, 1, 1, 0},
    {"ladder: three RTMP attempts, one RTMPT on port 80, then connectionFailed", true, true,
     "connect fail wait:100 fail wait:100 fail wait:100 fail wait:1000",
     NOTICE " " NOTICE " " NOTICE " " NOTICE " connectionFailed",
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMPT, 4, -1, 1, 1, "RTMP"},
    {"retries wait 100 ms", true, true, "connect fail wait:99", NOTICE, A_RTMP, 1, -1, -1, 1},
    {"time-outs walk the same ladder", true, true,
     "connect wait:10000 wait:100 wait:10000 wait:100 wait:10000 wait:100 wait:10000 wait:100",
     NOTICE " " NOTICE " " NOTICE " " NOTICE " connectionFailed",
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMPT, 4, -1, 1, 1, "RTMP"},
    {"no retry before a listener asks", true, false, "connect fail wait:20000", NOTICE, A_RTMP, 0,
     -1, -1, 0},
    {"a status stops the connect timer", true, false, "connect other wait:20000", "", A_RTMP},
    {"rejection with a server reason: exception, closed, no retry", true, true,
     "connect reject wait:1000", "connectionException", A_RTMP, 0, -1, -1, 1},
    {"rejection without an application entry is retried", true, true, "connect rejectNoApp", NOTICE,
     A_RTMP, 1, -1, -1, 1},
    {"an application entry without level error is retried", true, true, "connect rejectStatusLevel",
     NOTICE, A_RTMP, 1},
    {"the server closes the open connection", true, true, "connect ok closed",
     "connectionSuccess connectionClosed", A_RTMP, 0, -1, -1, 1},
    {"a failed call ends the connection", true, true, "connect ok callfail",
     "connectionSuccess callFailed", A_RTMP, 0, -1, -1, 1},
    {"close raises nothing, and the closed connection is no longer heard", true, true,
     "connect ok close closed", "connectionSuccess", A_RTMP, 0, 1, 1, 1},
    {"close before any connect does nothing", true, false, "close wait:1000", "", ""},
    {"loop guard: four quick successes, then a failure", true, true,
     "connect ok wait:1000 connect ok wait:29999 connect ok wait:5 connect ok wait:10 connect fail "
     "wait:1000",
     "connectionSuccess connectionSuccess connectionSuccess connectionSuccess " NOTICE
     " reconnectionLoop",
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP, 0, 0, 1, 1},
    {"successes 30 s apart do not count as a loop", true, true,
     "connect ok wait:1000 connect ok wait:30000 connect ok wait:5 connect ok wait:10 connect fail "
     "wait:100",
     "connectionSuccess connectionSuccess connectionSuccess connectionSuccess " NOTICE,
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP, 1, 2},
    {"three quick successes are allowed", true, true,
     "connect ok wait:10 connect ok wait:10 connect ok wait:10 connect fail wait:100",
     "connectionSuccess connectionSuccess connectionSuccess " NOTICE,
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP, 1, 3},
    {"retries off: the retry step closes and counts only", true, true,
     "connect stopNoClose fail wait:1000", NOTICE, A_RTMP, 1, -1, 0, 1},
    {"retries stay off into the next join until a success", true, true,
     "connect stop reset connect fail wait:1000 connect ok", NOTICE " connectionSuccess",
     A_RTMP " " A_RTMP " " A_RTMP, 0, 1, 1, 0},
    {"enableReconnections switches retries back on", true, true,
     "connect stop enable connect fail wait:100", NOTICE, A_RTMP " " A_RTMP " " A_RTMP, 1, -1, 1},
    {"a success resets the failure count", true, false, "connect fail ready wait:100 ok",
     NOTICE " connectionSuccess", A_RTMP " " A_RTMP, 0, 1, 1, 0},
    {"the loop guard works with retries off", true, false,
     "connect ok connect ok connect ok connect ok stopNoClose ready",
     "connectionSuccess connectionSuccess connectionSuccess connectionSuccess reconnectionLoop",
     A_RTMP " " A_RTMP " " A_RTMP " " A_RTMP, 0, 0, 0},
    // A new join while an attempt is pending.
    {"a new connect cancels the pending delayed attempt", true, false,
     "connect fail ready wait:50 connect wait:1000", NOTICE, A_RTMP " " A_RTMP},
    {"a new connect drops the previous attempt's connect timer", true, false,
     "connect wait:5000 connect wait:9999", "", A_RTMP " " A_RTMP},
    {"the new attempt keeps its own timer", true, false, "connect wait:5000 connect wait:10000",
     NOTICE, A_RTMP " " A_RTMP},
    {"statuses of a replaced connection are ignored", true, true,
     "connect connect stale:ok stale:fail stale:reject stale:closed wait:9999", "",
     A_RTMP " " A_RTMP, 0, 0, 1, 0},
    {"leaving ends a pending delayed attempt", true, false,
     "connect fail ready wait:50 stop "
     "wait:1000",
     NOTICE, A_RTMP, 1, -1, 0, 1},
    {"close ends the running connect timer", true, false, "connect close wait:20000", "", A_RTMP, 0,
     -1, -1, 1},
};

} // namespace

TEST(ZymGatewayConnection, Scenarios)
{
    for (const Scenario &s : kScenarios) {
        SCOPED_TRACE(s.name);
        // A new Harness for each row keeps counters, timers and listeners of one scenario out of
        // the next.
        Harness h;
        h.mobile = s.mobile;
        if (s.retryOnNotice)
            h.retryOnNotice();
        // Long scripts are pieced together from several literals; skipping empty parts makes a
        // doubled space at a seam harmless.
        for (const QString &step : QString::fromLatin1(s.script).split(' ', Qt::SkipEmptyParts)) {
            runStep(h, step);
            // FAIL() only left runStep. Without this check the script would go on with a step
            // missing and report misleading differences. The return ends the whole test, so later
            // rows do not run.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_EQ(h.eventLog().toStdString(), s.events);
        EXPECT_EQ(h.connections.urls().join(' ').toStdString(), s.urls);
        if (s.errors >= 0) {
            // In the ladder row four failures are each answered, giving 1, 2, 3 and 4. The first
            // three lead to another attempt, the last of them over RTMPT, and the fourth to
            // connectionFailed. A success or a tripped loop guard puts the count back to 0.
            EXPECT_EQ(h.gateway.connectionErrors(), s.errors);
        }
        if (s.successes >= 0) {
            // In the loop guard row successes fall at 0, 1000, 30999 and 31004 ms. The gaps of
            // 1000, 29999 and 5 are all below 30000, so the count reaches 4, exceeds the limit of
            // 3, and the next retry step raises reconnectionLoop and clears it. With a gap of
            // exactly 30000 counting starts again at 1 and ends at 2.
            EXPECT_EQ(h.gateway.reconnectionSuccessCounter(), s.successes);
        }
        if (s.canReconnect >= 0) {
            EXPECT_EQ(h.gateway.canReconnect(), s.canReconnect == 1);
        }
        if (s.lastClosed >= 0) {
            // Looks at the newest connection only. A row that never connects has no record to read
            // and must leave lastClosed at -1.
            EXPECT_EQ(h.connections.lastRecord().closeCount > 0, s.lastClosed == 1);
        }
        if (s.protocol) {
            // The fourth attempt goes out over RTMPT, yet the caller's object must still say RTMP
            // afterwards, or a later join with it would begin on the fallback.
            EXPECT_EQ(h.params->Protocol().toStdString(), s.protocol);
        }
    }
}

// A second connect must leave exactly one connection tied to the gateway: the old one is closed
// once and loses its client, and the new one takes its place.
TEST(ZymGatewayConnection, ReplacedConnectionIsClosedAndDetached)
{
    Harness h;
    h.connect();
    EXPECT_EQ(h.connections.record(0).client, &h.gateway);
    h.connect();
    EXPECT_EQ(h.connections.record(0).closeCount, 1);
    EXPECT_EQ(h.connections.record(0).client, nullptr);
    EXPECT_EQ(h.connections.record(1).client, &h.gateway);
    EXPECT_EQ(h.gateway.Connection(), h.connections.last());
    // It is deleted once the event loop gets to it.
    VirtualTime::flushPosted();
    EXPECT_EQ(h.connections.connection(0), nullptr);
}

// The rejection raises the exception event first and closes the connection afterwards. Here the
// listener has put a new connection in place in between, so the close that follows must not hit
// the new one.
TEST(ZymGatewayConnection, ListenerThatReconnectsDuringAFailureKeepsItsNewConnection)
{
    Harness h;
    h.gateway.addEventListener(ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION,
                               [&](Event &) { h.connect(); });
    h.connect();
    h.connections.last()->rejectWithReason(QStringLiteral("error.x"), QString());
    // Stops here if the listener did not connect, since record(1) would not exist.
    ASSERT_EQ(h.connections.count(), 2);
    EXPECT_EQ(h.connections.record(1).closeCount, 0);
    // Being open is not enough; the new connection must also still be heard, which the
    // connectionSuccess in the log proves.
    h.connections.last()->accept();
    EXPECT_EQ(h.eventLog(), "connectionException connectionSuccess");
}

TEST(ZymGatewayConnection, ExceptionCarriesTheServerReason)
{
    Harness h;
    QString type, description;
    h.gateway.on<ConnectionExceptionEvent>(ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION,
                                           [&](ConnectionExceptionEvent &e) {
                                               // Copied out so that the values can be compared
                                               // after the dispatch. If the listener never ran,
                                               // both strings would stay empty and the checks below
                                               // would fail.
                                               type = e.ExceptionType();
                                               description = e.ExceptionDescription();
                                               // Listeners run before the gateway closes.
                                               EXPECT_EQ(h.connections.lastRecord().closeCount, 0);
                                           });
    h.connect();
    h.connections.last()->rejectWithReason(QStringLiteral("error.event.notStarted"),
                                           QStringLiteral("Not started"));
    EXPECT_EQ(type, "error.event.notStarted");
    EXPECT_EQ(description, "Not started");
}

// The server's fields arrive with mixed types. The number 7 and the boolean true must come out as
// the texts "7" and "true", while the stack trace stays a list.
TEST(ZymGatewayConnection, CallFailedCarriesTheServerError)
{
    Harness h;
    ServerErrorDTO error;
    h.gateway.on<CallFailedEvent>(CallFailedEvent::EVENT_CALLFAILEDEVENT,
                                  [&](CallFailedEvent &e) { error = e.Error(); });
    h.connect();
    h.connections.last()->accept();
    h.connections.last()->reportCallFailed(
        {{QStringLiteral("parameters"), QStringLiteral("error.call.key")},
         {QStringLiteral("application"), 7},
         {QStringLiteral("message"), true},
         {QStringLiteral("stackTrace"), amf::Value::strictArray({QStringLiteral("at x")})}});
    EXPECT_EQ(error.Parameters(), "error.call.key");
    EXPECT_EQ(error.Application(), "7");
    EXPECT_EQ(error.Message(), "true");
    EXPECT_EQ(error.StackTrace(), QVariantList{QStringLiteral("at x")});
}

TEST(ZymGatewayConnection, ConnectParameterMap)
{
    // One kind of device, with the keys it must send and the expected text of the two device
    // flags.
    struct Row {
        const char *name;
        bool mobile;
        bool phone;
        QStringList keys;
        QString fromTablet;
        QString fromPhone;
    };
    // The keys are compared as an ordered list, so both their presence and their position count.
    // The mobile keys sit between head and tail, not at the end.
    const QStringList head = {"userSecurityToken", "externalSystemKey", "institutionKey",
                              "eventRoomKey",      "displayName",       "browserInfo",
                              "userIdentityKey",   "externalUserId"};
    const QStringList tail = {"isDesktopSharingSubscriber", "desktopSharingUserClientId"};
    const QStringList mobileKeys = {"fromTablet", "fromPhone", "mobileVersionNumber"};
    // The last row sets phone without mobile: the phone flag must then have no effect, and none of
    // the three mobile keys may appear.
    const Row rows[] = {
        {"phone", true, true, head + mobileKeys + tail, "false", "true"},
        {"tablet", true, false, head + mobileKeys + tail, "true", "false"},
        {"not mobile", false, true, head + tail, QString(), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        h.mobile = row.mobile;
        h.phone = row.phone;
        h.connect();
        const amf::List &args = h.connections.lastRecord().connectArgs;
        // Guards the args[0] below, and checks that the whole map travels as a single connect
        // argument.
        ASSERT_EQ(args.size(), 1u);
        const amf::Value &map = args[0];
        EXPECT_TRUE(map.isEcmaArray());
        // All entries must be named; none may land in the map's unnamed list part.
        EXPECT_TRUE(map.list().empty());
        QStringList keys;
        for (const auto &[key, value] : map.members()) {
            keys << key;
            // Flags are sent as the texts "true" and "false", not as booleans, so every value has
            // to be a string.
            EXPECT_TRUE(value.isString()) << key.toStdString();
        }
        EXPECT_EQ(keys, row.keys);
        // For the row without mobile keys a missing entry reads as an empty string, which equals
        // the null QString in the table. The key list above is what proves the absence.
        EXPECT_EQ(map.get("fromTablet").toString(), row.fromTablet);
        EXPECT_EQ(map.get("fromPhone").toString(), row.fromPhone);
        EXPECT_EQ(map.get("userSecurityToken").toString(), "tok");
        EXPECT_EQ(map.get("externalSystemKey").toString(), "e");
        EXPECT_EQ(map.get("institutionKey").toString(), "i");
        EXPECT_EQ(map.get("eventRoomKey").toString(), "v");
        EXPECT_EQ(map.get("displayName").toString(), "Zor Deru");
        EXPECT_EQ(map.get("browserInfo").toString(), "Android 13");
        EXPECT_EQ(map.get("isDesktopSharingSubscriber").toString(), "false");
        if (row.mobile) {
            EXPECT_EQ(map.get("mobileVersionNumber").toString(), "2.1.0");
        }
    }
}

TEST(ZymGatewayConnection, MissingDisplayNameIsSentEmpty)
{
    Harness h;
    h.params = std::make_shared<ConnectionParameters>(QStringLiteral("h"), QStringLiteral("a"));
    h.connect();
    const amf::Value map = h.connections.lastRecord().connectArgs.at(0);
    // Reading a missing entry as text gives an empty string too, so this type check is what shows
    // that an empty name was really sent.
    EXPECT_TRUE(map.get("displayName").isString());
    EXPECT_EQ(map.get("displayName").toString(), "");
}

TEST(ZymGatewayConnection, WriteOnlySettersAndLimits)
{
    // The two limits are static members shared by every gateway, so a changed value would leak
    // into other tests. The destructor puts back the values the scenarios count on, even when the
    // test ends early, and runs after both harnesses are gone because it is declared first.
    struct RestoreLimits {
        ~RestoreLimits()
        {
            ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 3;
            ZymGateway::MILLISECONDS_BETWEEN_CONNECTIONS = 30000;
        }
    } restore;
    Harness h;
    // No parameters are known to the gateway yet, so there is nothing to write to; the call must
    // simply have no effect.
    h.gateway.setUserIdentityKey(QStringLiteral("ignored before any connect"));
    h.connect();
    h.gateway.setUserIdentityKey(QStringLiteral("uik"));
    EXPECT_EQ(h.params->UserIdentityKey(), "uik");

    // A limit of one: the second quick success already trips the guard.
    h.gateway.setMaxAmountOfReconnection(1.9);
    h.retryOnNotice();
    h.connections.last()->accept();
    h.connect();
    h.connections.last()->accept();
    h.connect();
    h.connections.last()->failPlain();
    EXPECT_TRUE(h.eventLog().endsWith("reconnectionLoop"));

    // A window of 10 ms: successes 20 ms apart never count as a loop.
    Harness w;
    w.gateway.setMillisecondsBetweenConnections(10);
    w.retryOnNotice();
    for (int i = 0; i < 5; ++i) {
        w.connect();
        w.connections.last()->accept();
        w.time.advance(20);
    }
    // Each success comes 20 ms after the one before, outside the window of 10, so counting starts
    // again at 1 every time instead of reaching 5.
    EXPECT_EQ(w.gateway.reconnectionSuccessCounter(), 1);
}

// --- remote calls --------------------------------------------------------------

TEST(ZymGatewayCalls, WrappersSendTheirMethodAndArguments)
{
    // A wrapper call with the remote method name and the exact argument list it must put on the
    // wire.
    struct Row {
        const char *method;
        std::function<void(ZymGateway &)> invoke;
        amf::List args;
    };
    // Three different numbers show the order of sending: download, upload, then roundtrip,
    // followed by the flag. A swap of two fields would change the expected 1, 2, 3.
    BandwidthInfo bw;
    bw.Download = 1;
    bw.Roundtrip = 3;
    bw.Upload = 2;
    const Row rows[] = {
        {"enterEventRoom", [](ZymGateway &g) { g.enterRoom(); }, {}},
        {"closeEventRoom", [](ZymGateway &g) { g.closeRoom(); }, {}},
        {"bandwidth.refreshBandwidthInfo",
         [bw](ZymGateway &g) { g.sendBandwidthInfo(bw, true); },
         {1, 2, 3, true}},
        {"conference.giveFloor",
         [](ZymGateway &g) { g.giveFloor(QStringLiteral("c7"), true, false, true, false); },
         {QStringLiteral("c7"), true, false, true, false}},
        {"recording.startRecording", [](ZymGateway &g) { g.startRecording(); }, {}},
        {"recording.stopRecording", [](ZymGateway &g) { g.stopRecording(); }, {}},
        {"createDummies", [](ZymGateway &g) { g.createDummies(); }, {}},
        {"getPrerequisitesContext", [](ZymGateway &g) { g.getPrerequisitesContext(); }, {}},
        {"bandwidth.recData",
         [](ZymGateway &g) { g.recData(QStringLiteral("xyz")); },
         {QStringLiteral("xyz")}},
        {"bandwidth.echoData", [](ZymGateway &g) { g.echoData(); }, {}},
        {"bandwidth.latencyLoopback",
         [](ZymGateway &g) { g.latencyLoopback(); },
         {amf::Value::number(0)}},
        // Polls and breakout rooms: lists go as one array argument each, in their places.
        {"polls.newPollVote",
         [](ZymGateway &g) { g.newPollVote(2, 1); },
         {amf::Value::number(2), amf::Value::number(1)}},
        {"polls.createPoll",
         [](ZymGateway &g) {
             // The options must arrive as one array in second place. Spread out, they would push
             // the remaining arguments out of their positions.
             g.sendPoll(QStringLiteral("Q?"), {QStringLiteral("a"), QStringLiteral("b")}, true, 60,
                        false, QStringLiteral("2026-12-26T10:00:00"));
         },
         {QStringLiteral("Q?"), amf::Value::strictArray({QStringLiteral("a"), QStringLiteral("b")}),
          true, amf::Value::number(60), false, QStringLiteral("2026-12-26T10:00:00")}},
        {"polls.requestFinishPoll",
         [](ZymGateway &g) { g.finishPoll(3); },
         {amf::Value::number(3)}},
        {"polls.requestGeneratePollResultsDocument",
         [](ZymGateway &g) { g.generatePollResultsDocument(4); },
         {amf::Value::number(4)}},
        {"breakoutRooms.requestBreakoutRoomsAutomaticDistribution",
         [](ZymGateway &g) { g.requestBreakoutRoomsAutomaticDistribution(); },
         {}},
        {"breakoutRooms.updateBreakoutRoomsDistribution",
         [](ZymGateway &g) {
             // Two lists side by side, each with its own content, so that merging or swapping them
             // would be noticed.
             g.updateBreakoutRoomsDistribution({QStringLiteral("m1")}, {QStringLiteral("r1")}, true,
                                               false);
         },
         {amf::Value::strictArray({QStringLiteral("m1")}),
          amf::Value::strictArray({QStringLiteral("r1")}), true, false}},
        {"breakoutRooms.startBreakoutRoomsSession",
         [](ZymGateway &g) { g.startBreakoutRoomsSession({QStringLiteral("d")}, false, true); },
         {amf::Value::strictArray({QStringLiteral("d")}), false, true}},
        {"breakoutRooms.stopBreakoutRoomsSession",
         [](ZymGateway &g) { g.stopBreakoutRoomsSession(); },
         {}},
        {"breakoutRooms.goToRoom", [](ZymGateway &g) { g.goToRoom(2); }, {amf::Value::number(2)}},
        {"breakoutRooms.moveParticipantToRoom",
         [](ZymGateway &g) { g.moveParticipantToRoom(QStringLiteral("c9"), 3); },
         {QStringLiteral("c9"), amf::Value::number(3)}},
        {"breakoutRooms.sendMessageToBreakoutRooms",
         [](ZymGateway &g) { g.sendMessageToBreakoutRooms(QStringLiteral("back in 5"), 7); },
         {QStringLiteral("back in 5"), amf::Value::number(7)}},
        // The generic call hands an array on as one argument.
        {"whiteboard.sendVars",
         [](ZymGateway &g) {
             g.call(QStringLiteral("whiteboard.sendVars"), {},
                    {amf::Value::strictArray({QStringLiteral("whiteboard"), 1})});
         },
         {amf::Value::strictArray({QStringLiteral("whiteboard"), 1})}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.method);
        // A new connection for each row means that the one recorded call can only come from this
        // wrapper, and that connecting sends no call of its own.
        Harness h;
        h.connect();
        h.connections.last()->accept();
        row.invoke(h.gateway);
        const auto &calls = h.connections.lastRecord().calls;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, row.method);
        EXPECT_EQ(calls[0].args, row.args);
    }
}

// Calls are recorded in the order they were made, so the indexes below follow the four requests.
// The test plays the server by running the stored result handlers itself.
TEST(ZymGatewayCalls, ResultHandlersRaiseTheirEvents)
{
    Harness h;
    int loopbacks = 0;
    h.gateway.addEventListener(QStringLiteral("onLatencyLoopback"), [&](Event &) { ++loopbacks; });
    h.connect();
    h.connections.last()->accept();
    h.gateway.enterRoom();
    h.gateway.closeRoom();
    h.gateway.latencyLoopback();
    h.gateway.startRecording();
    auto &calls = h.connections.lastRecord().calls;
    ASSERT_EQ(calls.size(), 4u);
    // The answer's content does not matter for the event: a text here and an empty value for
    // closeRoom both do.
    calls[0].onResult(amf::Value(QStringLiteral("anything")));
    calls[1].onResult(amf::Value());
    calls[2].onResult(amf::Value(0));
    // startRecording expects no answer, so no handler may be stored with the call.
    EXPECT_FALSE(calls[3].onResult);
    EXPECT_EQ(h.eventLog(), "connectionSuccess roomEntered roomClosed");
    EXPECT_EQ(loopbacks, 1);
    // Only the server's own notice switches retries off.
    EXPECT_TRUE(h.gateway.canReconnect());
}

// Covers the three states without an open connection: none yet, still connecting, and closed. In
// each the call is neither sent nor kept for later, and no callFailed event is raised.
TEST(ZymGatewayCalls, WithoutAnOpenConnectionACallIsDroppedQuietly)
{
    Harness h;
    h.gateway.enterRoom(); // no connection at all
    h.connect();
    h.gateway.enterRoom(); // connecting, not open yet
    EXPECT_TRUE(h.connections.lastRecord().calls.empty());
    h.connections.last()->accept();
    h.gateway.close();
    h.gateway.enterRoom(); // closed
    // No new connection was made after close(), so this is still the same record, and it also
    // shows that the early calls were not sent once the connection opened.
    EXPECT_TRUE(h.connections.lastRecord().calls.empty());
    EXPECT_EQ(h.eventLog(), "connectionSuccess");
}

TEST(ZymGatewayCalls, AnswerOfAReplacedConnectionIsIgnored)
{
    Harness h;
    h.connect();
    h.connections.last()->accept();
    h.gateway.enterRoom();
    // Copied out before the second connect, because lastRecord() then refers to the new
    // connection. Running it later imitates an answer that arrives too late; it must not raise
    // roomEntered.
    auto handler = h.connections.lastRecord().calls.at(0).onResult;
    h.connect();
    handler(amf::Value());
    EXPECT_EQ(h.eventLog(), "connectionSuccess");
}

// --- the debug log -------------------------------------------------------------

TEST(ZymGatewayLog, KeepsStatusCodesAndNoSecrets)
{
    QStringList captured;
    // Switches the gateway's debug category on and is created before the Harness, so messages from
    // the gateway's construction are captured as well.
    auto log = std::make_unique<test::LogCapture>(QStringLiteral("vz.gateway.debug=true"));

    Harness h;
    // Each private value carries a marker word, so one search per spelling finds a leak wherever
    // it comes from. "Secret" matches the display name both in its encoded and its decoded form.
    h.params = std::make_shared<ConnectionParameters>(
        QStringLiteral("h"), QStringLiteral("a"), QString(), QStringLiteral("e"),
        QStringLiteral("i"), QStringLiteral("v"), QStringLiteral("Secret%20Name"),
        QStringLiteral("SECRET-TOKEN"));
    h.connect();
    h.connections.last()->accept();
    h.gateway.call(QStringLiteral("x.y"), {}, {QStringLiteral("SECRET-ARG")});
    // The client methods get their secrets in three shapes: a JSON object, a JSON array, and below
    // them text that is not JSON at all, so that a parse error message cannot leak its input
    // either.
    h.gateway.invokeClientMethod(
        QStringLiteral("setCurrentParticipant"),
        {QStringLiteral(R"({"securityToken":"SECRET-TOKEN","sessionKey":"SECRET-SESSION"})")});
    h.gateway.invokeClientMethod(QStringLiteral("floorGiven"),
                                 {QStringLiteral(R"(["SECRET-SESSION"])")});
    h.gateway.invokeClientMethod(QStringLiteral("notifyUserLeave"),
                                 {QStringLiteral("SECRET-SESSION not json")});
    h.connections.last()->reportCallFailed(
        {{QStringLiteral("parameters"), QStringLiteral("SECRET-SESSION")}});
    h.gateway.close();

    // The messages are taken before the capture object is destroyed, and the capture ends before
    // the checks run.
    captured = log->messages();
    log.reset();

    // The list is searched for the complete line, not for a part of it. This also shows that
    // logging was on at all; with an empty capture the loop below would pass without checking
    // anything.
    EXPECT_TRUE(captured.contains("Net Status: NetConnection.Connect.Success"))
        << captured.join('\n').toStdString();
    EXPECT_TRUE(captured.contains("Net Status: NetConnection.Call.Failed"));
    for (const QString &line : captured) {
        // The search is case-sensitive, hence the separate check for each spelling.
        EXPECT_FALSE(line.contains("SECRET")) << line.toStdString();
        EXPECT_FALSE(line.contains("Secret")) << line.toStdString();
    }
}
