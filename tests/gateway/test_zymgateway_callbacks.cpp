/*
 * Checks how the gateway turns a server call, given as a method name and AMF arguments that mostly
 * hold JSON text, into raised events or calls on the feature receivers. A harness opens a fake
 * connection, subscribes to the events and plugs in a recorder, and both write into one ordered
 * list of strings. A table pairs callback names and arguments with the expected log, and the main
 * test runs each row on a new harness through invokeClientMethod. Further tests compare the table
 * with the gateway's own list of names, and cover refused names, absent receivers, the answer sent
 * back, the retry flag and the delivery order. A new callback needs table rows, an entry in the
 * list of expected names and, if it raises a new event, a listener in the harness.
 */
#include "fakenetconnection.h"

#include "gateway/events/ackuploadevent.h"
#include "gateway/events/echodownloadevent.h"
#include "gateway/events/floorgivenevent.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/givefloordeniedevent.h"
#include "gateway/events/guidataevent.h"
#include "gateway/events/latencyloopbackevent.h"
#include "gateway/events/notifybreakoutroomchangedevent.h"
#include "gateway/events/notifybreakoutroomsautomaticdistributionevent.h"
#include "gateway/events/notifybreakoutroomssessionstartdeniedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifybreakoutroomssessionstoppedevent.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifymessageinbreakoutroomssentevent.h"
#include "gateway/events/notifynewmessageinbreakoutroomsevent.h"
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifynewpollevent.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/events/notifypolldocumentcreationfailedevent.h"
#include "gateway/events/notifypollfinishedevent.h"
#include "gateway/events/notifypollnewvoteerrorevent.h"
#include "gateway/events/notifypollnewvoteevent.h"
#include "gateway/events/notifypollslistevent.h"
#include "gateway/events/notifypolltimesupevent.h"
#include "gateway/events/notifypollvoteprocessedevent.h"
#include "gateway/events/notifyrecordingstartedevent.h"
#include "gateway/events/notifyrecordingstartfailedevent.h"
#include "gateway/events/notifyrecordingstopedevent.h"
#include "gateway/events/notifyrecordingstopfailedevent.h"
#include "gateway/events/notifyupdateinparticipantlistevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/events/notifyusermovedtobreakoutroomevent.h"
#include "gateway/events/servererrorevent.h"
#include "gateway/events/setcurrentparticipantevent.h"
#include "gateway/events/setprerequisitescontextevent.h"
#include "gateway/gateways/chatcallbacks.h"
#include "gateway/gateways/documentscallbacks.h"
#include "gateway/gateways/streamingcallbacks.h"
#include "gateway/gateways/whiteboardcallbacks.h"
#include "gateway/gateways/zymcallbacks.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/time/virtualtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vz;
using vz::test::FakeConnectionFactory;

namespace {

// A compact text of a handed-on value: JSON as written, "-" for none.
QString j(const QJsonValue &v)
{
    // This has to come first: a QJsonArray stores an undefined value as null, so without the check
    // "no value" and a real JSON null would both print as "null".
    if (v.isUndefined())
        return QStringLiteral("-");
    // QJsonDocument takes only an array or an object at the top level, so a bare string, number or
    // boolean could not be written directly. Wrapping the value in a one-element array lets one
    // path serve all kinds: the string c1 becomes ["c1"].
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts the opening and closing bracket of the wrapper, so ["c1"] yields "c1" with its quotes
    // kept. The quotes matter to the rows, which tell the number 3 from the string "3". The
    // compact format adds no blanks or line breaks that would shift the cut.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Keeps a null string apart from an empty one. In the breakout room rows a whiteboard id sent as
// an empty JSON string shows as nothing between two commas, while an id sent as the number 7 shows
// as "-".
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("-") : s;
}

// Spells the value out as a word, so that expected texts in the table read the same as JSON
// booleans.
QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Records every hand-on of the feature callbacks as "area.method(args)".
class Receivers final : public StreamingCallbacks,
                        public WhiteboardCallbacks,
                        public DocumentsCallbacks,
                        public ChatCallbacks {
public:
    // Held by reference, so hand-ons land in the same list as the events of the harness and their
    // relative order can be checked. The list has to outlive this object.
    QStringList &log;
    explicit Receivers(QStringList &l) : log(l) {}

    // Formats one entry, for example wb.notifyVideoPlayed(12.5,"_whiteboard"). The three texts go
    // into a single arg() call, which replaces the markers in one pass; chained calls would also
    // replace a "%1" that happens to be part of a payload. Arguments are parted by plain commas,
    // just like the commas inside JSON, so a row has to match the whole text.
    void put(const char *area, const char *method, QStringList args)
    {
        log << QStringLiteral("%1.%2(%3)").arg(area, method, args.join(QLatin1Char(',')));
    }

    void notifyStreamPublishDenied(const QJsonValue &v) override
    {
        put("st", "notifyStreamPublishDenied", {j(v)});
    }
    // The value here is one element, not the list that was sent: the row with [{"n":1},{"n":2}]
    // expects only {"n":1}. An empty list, or an object with the key "0", arrives as undefined and
    // prints as "-".
    void notifyNewStreamInRoom(const QJsonValue &v) override
    {
        put("st", "notifyNewStreamInRoom", {j(v)});
    }
    // The list variant gets the whole array. The rows tell two kinds of absence apart: no argument
    // at all gives [], whereas a text that does not parse gives "-".
    void notifyNewStreamListInRoom(const QJsonValue &v) override
    {
        put("st", "notifyNewStreamListInRoom", {j(v)});
    }
    void notifyStreamRemovedFromRoom(const QJsonValue &v) override
    {
        put("st", "notifyStreamRemovedFromRoom", {j(v)});
    }
    void notifyStreamListRemovedFromRoom(const QJsonValue &v) override
    {
        put("st", "notifyStreamListRemovedFromRoom", {j(v)});
    }
    // The two video notices expect the object itself as the argument, and it is handed on
    // unchanged.
    void streamVideoMuted(const QJsonValue &v) override { put("st", "streamVideoMuted", {j(v)}); }
    void streamVideoUnmuted(const QJsonValue &v) override
    {
        put("st", "streamVideoUnmuted", {j(v)});
    }
    // Unlike the video notices, the audio ones arrive as a list whose first element is handed on.
    // The same bare object that works for streamVideoMuted therefore prints as "-" here.
    void streamAudioMuted(const QJsonValue &v) override { put("st", "streamAudioMuted", {j(v)}); }
    void streamAudioUnmuted(const QJsonValue &v) override
    {
        put("st", "streamAudioUnmuted", {j(v)});
    }
    // The value is a JSON string, so the server text has to carry its own quotes. The row with
    // "c1" in quotes passes the string through, while the bare letters c1 are not valid JSON and
    // give "-".
    void stopDesktopSharing(const QJsonValue &v) override
    {
        put("st", "stopDesktopSharing", {j(v)});
    }
    void closeDesktopSharing(const QJsonValue &v) override
    {
        put("st", "closeDesktopSharing", {j(v)});
    }
    // Takes the raw AMF value instead of parsed JSON, so it is printed with debugString. A missing
    // argument therefore shows as "undefined" and not as "-".
    void prepareDesktopSharing(const amf::Value &v) override
    {
        put("st", "prepareDesktopSharing", {v.debugString()});
    }
    // Has no parameter to record, so the entry is the same whether the server sent an argument or
    // not. The rows check both.
    void notifyCorruptedStream() override { put("st", "notifyCorruptedStream", {}); }
    // The one receiver method that returns something. The fixed object with streamId "s1" is what
    // OwnStreamDescriptionGoesBackToTheServer looks for in the answer of invokeClientMethod, so
    // the two have to change together.
    amf::Value getUserStreamInfo(const amf::Value &v) override
    {
        put("st", "getUserStreamInfo", {v.debugString()});
        return amf::Value::object({{QStringLiteral("streamId"), QStringLiteral("s1")}});
    }

    void notifyWhiteboardsStatus(const QJsonValue &v) override
    {
        put("wb", "notifyWhiteboardsStatus", {j(v)});
    }
    void notifyNewWhiteboardSelected(const QJsonValue &v) override
    {
        put("wb", "notifyNewWhiteboardSelected", {j(v)});
    }
    // Both values are logged on their own, so a row can show that one missing argument does not
    // spoil the other: sending only the document gives "d.pdf",- and the call is still made.
    void notifyNewDocumentInWhiteboard(const QJsonValue &key, const QJsonValue &board) override
    {
        put("wb", "notifyNewDocumentInWhiteboard", {j(key), j(board)});
    }
    // The kind of the value survives the hand-on: the text 3 is logged as 3, and the text "3" in
    // quotes stays a string. A gateway that converted page numbers would fail one of the two rows.
    void notifyDocumentPageChanged(const QJsonValue &v) override
    {
        put("wb", "notifyDocumentPageChanged", {j(v)});
    }
    // The array is passed on whole, including the large number 1700000000000, which comes out
    // digit for digit. Keys of the inner object appear sorted, because QJsonObject keeps them so:
    // {"1":[1],"0":"paint"} is logged as {"0":"paint","1":[1]}.
    void sendVarsToWhiteboard(const QJsonValue &v) override
    {
        put("wb", "sendVarsToWhiteboard", {j(v)});
    }
    void notifyVideoLoaded(const QJsonValue &v) override { put("wb", "notifyVideoLoaded", {j(v)}); }
    void notifyVideoUnloaded(const QJsonValue &v) override
    {
        put("wb", "notifyVideoUnloaded", {j(v)});
    }
    // The arguments are logged in declared order, so a swap by the gateway would show. With only
    // the first one sent, the entry reads 12.5,- and the call is not dropped.
    void notifyVideoPlayed(const QJsonValue &t, const QJsonValue &b) override
    {
        put("wb", "notifyVideoPlayed", {j(t), j(b)});
    }
    void notifyVideoPaused(const QJsonValue &t, const QJsonValue &b) override
    {
        put("wb", "notifyVideoPaused", {j(t), j(b)});
    }
    void notifyVideoTracked(const QJsonValue &t, const QJsonValue &b) override
    {
        put("wb", "notifyVideoTracked", {j(t), j(b)});
    }
    void notifyVideoMuted(const QJsonValue &m, const QJsonValue &b) override
    {
        put("wb", "notifyVideoMuted", {j(m), j(b)});
    }

    // Only a JSON array gets through as the value. An object keyed "0" and the text null both come
    // out as "-", so the expected entry for null is not the word null.
    void notifyDocumentsList(const QJsonValue &v) override
    {
        put("doc", "notifyDocumentsList", {j(v)});
    }
    void notifyNewDocument(const QJsonValue &v) override
    {
        put("doc", "notifyNewDocument", {j(v)});
    }
    void notifyDocumentDeleted(const QJsonValue &v) override
    {
        put("doc", "notifyDocumentDeleted", {j(v)});
    }
    void notifyDocumentDeleteFailed(const QJsonValue &v) override
    {
        put("doc", "notifyDocumentDeleteFailed", {j(v)});
    }
    // The value may be a bare boolean: the text true is logged as true, while the cut-off text tru
    // does not parse and gives "-".
    void notifyDocumentConverted(const QJsonValue &v) override
    {
        put("doc", "notifyDocumentConverted", {j(v)});
    }
    void notifyDocumentConversionCancelled(const QJsonValue &v) override
    {
        put("doc", "notifyDocumentConversionCancelled", {j(v)});
    }
    void notifyNewExternalMedia(const QJsonValue &v) override
    {
        put("doc", "notifyNewExternalMedia", {j(v)});
    }
    void notifyGeneratingPollDocument(const QJsonValue &v) override
    {
        put("doc", "notifyGeneratingPollDocument", {j(v)});
    }
    // The second value stays undefined when the server sends only the first, as in the row that
    // expects 2,- for a single argument.
    void notifyPollDocumentConverted(const QJsonValue &i, const QJsonValue &c) override
    {
        put("doc", "notifyPollDocumentConverted", {j(i), j(c)});
    }

    void notifyNewChatConversation(const QJsonValue &v) override
    {
        put("chat", "notifyNewChatConversation", {j(v)});
    }
    void notifyNewChatMessage(const QJsonValue &v) override
    {
        put("chat", "notifyNewChatMessage", {j(v)});
    }
    // Expected texts for objects have to list their keys in sorted order: the row sends text
    // before messageIndex but expects {"messageIndex":3,"text":"hi"}.
    void notifyNewPublicChatMessage(const QJsonValue &v) override
    {
        put("chat", "notifyNewPublicChatMessage", {j(v)});
    }
    void notifyPublicChatDisabledCommand() override
    {
        put("chat", "notifyPublicChatDisabledCommand", {});
    }
    void notifyPublicChatEnabledCommand() override
    {
        put("chat", "notifyPublicChatEnabledCommand", {});
    }
};

// QString::number writes a double with six significant digits, so 2.0 becomes "2", 12.5 stays
// "12.5" and a missing poll duration becomes "nan". Larger values would turn into exponent form,
// which makes this unfit for timestamps in milliseconds.
QString num(double n)
{
    return QString::number(n);
}

// The order is audio and video, then audio alone, then whiteboard writing. In the first breakout
// room row the inputs are true, "x" and 0, which print as true/true/false: the non-empty string
// counts as true and the zero as false.
QString rights(const PermissionsDTO &p)
{
    return flag(p.allowBroadcastAudioAndVideo) + QLatin1Char('/') + flag(p.allowBroadcastAudio) +
           QLatin1Char('/') + flag(p.allowWriteInWhiteboard);
}

// The options are printed as a count only, and a missing list shows as "none" to keep it apart
// from an empty one. A poll that holds nothing but the question Q gives Q,options=0,duration=nan,
// so the gateway supplies an empty list but no default duration.
QString poll(const PollDTO &p)
{
    return text(p.Question) + QStringLiteral(",options=") +
           (p.Options ? QString::number(p.Options->size()) : QStringLiteral("none")) +
           QStringLiteral(",duration=") + num(p.Duration);
}

// An entry without a usable id still takes its place in the text: ids a, b and the number 42 print
// as a,b,-. That way a row shows that the element was kept and only its id was rejected. The
// pointers are followed without a check, so each one has to be set.
QString users(const std::vector<std::shared_ptr<ParticipantUserDTO>> &list)
{
    QStringList ids;
    for (const auto &u : list)
        ids << text(u->ClientId());
    return ids.join(QLatin1Char(','));
}

// A gateway with an open fake connection, all feature receivers, and a log of
// every event it raised (with the payload fields that matter) and every hand-on.
struct Harness {
    // Members are built in the order they are declared and torn down in reverse. The time and the
    // connection factory come before the gateway, so they exist when it is constructed and are
    // still there when it is destroyed.
    VirtualTime time;
    FakeConnectionFactory connections;
    // Uses the member above in its initializer, so the factory has to stay declared before the
    // gateway.
    ZymGateway gateway{connections.factory()};
    // Has to stay declared before the receivers, which bind a reference to it when they are
    // constructed.
    QStringList log;
    Receivers receivers{log};

    // Wires up everything before connecting, so that the gateway has its receivers and listeners
    // from the first moment of the connection. One object serves as all four receivers, since it
    // implements the four interfaces.
    Harness()
    {
        gateway.setStreamingCallbacks(&receivers);
        gateway.setWhiteboardCallbacks(&receivers);
        gateway.setDocumentsCallbacks(&receivers);
        gateway.setChatCallbacks(&receivers);
        // Subscribing here means that the listeners of the harness are registered ahead of those a
        // test adds later. EachElementIsDeliveredBeforeTheNext depends on that order.
        listen();
        gateway.connectToServer(
            std::make_shared<ConnectionParameters>(QStringLiteral("h"), QStringLiteral("a")), 10000,
            QString(), true);
        connections.last()->accept();
        // Drops whatever connecting may have logged, so that a row sees only the effects of the
        // one callback it invokes.
        log.clear();
    }

    // Subscribes to one event type and logs it as "type(description)". The caller names E, and F
    // is deduced from the formatter. The type text and the formatter are copied into the lambda
    // because they are parameters that are gone when the event arrives. The captured this pointer
    // ties the listeners to this address, so a harness must not be copied or moved.
    template <class E, class F> void on(const QString &type, F describe)
    {
        gateway.on<E>(type, [this, type, describe](E &e) {
            log << type + QLatin1Char('(') + describe(e) + QLatin1Char(')');
        });
    }
    // Logs the bare type without parentheses, for events whose payload plays no part in the rows.
    // An expected text such as roomClosed therefore has no brackets, unlike onEcho(undefined).
    void plain(const QString &type)
    {
        gateway.addEventListener(type, [this, type](Event &) { log << type; });
    }

    // An event shows up in the log only if its type is registered here or in the function called
    // at the end. When a new event is added, register it first: otherwise a row that expects an
    // empty log would pass even though the event was raised.
    void listen()
    {
        for (const QString &type :
             {GatewayEvent::EVENT_CONNECTIONFAILED, GatewayEvent::EVENT_CONNECTIONCLOSED,
              GatewayEvent::EVENT_ROOMCLOSED, LatencyLoopbackEvent::EVENT_LATENCYLOOPBACK,
              NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED,
              NotifyRecordingStartFailedEvent::EVENT_NOTIFYRECORDINGSTARTFAILED,
              NotifyRecordingStopedEvent::EVENT_NOTIFYRECORDINGSTOPED,
              NotifyRecordingStopFailedEvent::EVENT_NOTIFYRECORDINGSTOPFAILED})
            plain(type);
        // Both addresses are read by converting, so the number 5 as HelpURL is logged as 5. Keys
        // that are absent give "-", and the event is still raised for an empty object.
        on<GUIDataEvent>(GUIDataEvent::EVENT_GUIDATA, [](GUIDataEvent &e) {
            return text(e.Data().WallpaperURL) + QLatin1Char(',') + text(e.Data().HelpURL);
        });
        // The formatted values show conversion at work: "yes" becomes true and the string "11"
        // becomes the number 11.
        on<SetPrerequisitesContextEvent>(
            SetPrerequisitesContextEvent::EVENT_SETPREREQUISITESCONTEXT,
            [](SetPrerequisitesContextEvent &e) {
                return flag(e.Prerequisites().AllowRTMPTConnection) + QLatin1Char(',') +
                       QString::number(e.Prerequisites().MinimumFlashPlayerVersionRequired);
            });
        // This event is raised even if the argument cannot be read. The texts 42 and "not json"
        // both give serverError(-,-), so the listener has to cope with null strings.
        on<ServerErrorEvent>(ServerErrorEvent::EVENT_SERVERERROR, [](ServerErrorEvent &e) {
            return text(e.Error().Application()) + QLatin1Char(',') + text(e.Error().Message());
        });
        // A generic lambda, because five unrelated event classes share nothing but a User()
        // method. The teacher flag is printed since it reveals how the field was read: for the
        // JSON string "false", setCurrentParticipant reports true and the list callbacks report
        // false.
        auto user = [](auto &e) {
            return text(e.User()->ClientId()) + QStringLiteral(",teacher=") +
                   flag(e.User()->IsTeacher());
        };
        on<SetCurrentParticipantEvent>(SetCurrentParticipantEvent::EVENT_SETCURRENTPARTICIPANT,
                                       user);
        on<FloorGivenEvent>(FloorGivenEvent::EVENT_FLOORGIVEN, user);
        on<GiveFloorDeniedEvent>(GiveFloorDeniedEvent::EVENT_GIVEFLOORDENIED, user);
        on<NotifyNewParticipantEvent>(NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT, user);
        on<NotifyParticipantStatusChangedEvent>(
            NotifyParticipantStatusChangedEvent::EVENT_NOTIFYPARTICIPANTSTATUSCHANGED, user);
        // This callback raises one event for the whole list, so an empty list still gives one
        // entry with nothing between the brackets. By contrast, notifyNewParticipant raises one
        // event per participant and none for an empty list.
        on<NotifyCurrentParticipantsEvent>(
            NotifyCurrentParticipantsEvent::EVENT_NOTIFYCURRENTPARTICIPANTS,
            [](NotifyCurrentParticipantsEvent &e) { return users(e.Users()); });
        on<NotifyUpdateInParticipantListEvent>(
            NotifyUpdateInParticipantListEvent::EVENT_NOTIFYUPDATEINPARTICIPANTLIST,
            [](NotifyUpdateInParticipantListEvent &e) { return users(e.Users()); });
        on<NotifyUserLeaveEvent>(NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE,
                                 [](NotifyUserLeaveEvent &e) { return text(e.ClientId()); });
        // The first list element becomes the user and the second the teacher, so ids s and t print
        // as s,t. A list with one element or with numbers in place of objects raises nothing,
        // which is why both pointers can be followed here.
        on<NotifyParticipantHandLoweredEvent>(
            NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED,
            [](NotifyParticipantHandLoweredEvent &e) {
                return text(e.User()->ClientId()) + QLatin1Char(',') +
                       text(e.Teacher()->ClientId());
            });
        // The argument is passed through as it came, so the number 5 prints as 5 and a missing
        // argument as undefined.
        on<AckUploadEvent>(AckUploadEvent::EVENT_ACKUPLOAD,
                           [](AckUploadEvent &e) { return e.info.debugString(); });
        // The echo is not parsed as JSON: the text [1,2] comes back as a string, and debugString
        // puts quotes around it.
        on<EchoDownloadEvent>(EchoDownloadEvent::EVENT_ECHODOWNLOAD,
                              [](EchoDownloadEvent &e) { return e.payload.debugString(); });
        listenToPollsAndBreakoutRooms();
    }

    // Second half of listen(), called from its end and not meant to be called alone: a second call
    // would register the listeners twice and double the log entries.
    void listenToPollsAndBreakoutRooms()
    {
        for (const QString &type :
             {NotifyPollVoteProcessedEvent::EVENT_NOTIFYPOLLVOTEPROCESSEDEVENT,
              NotifyPollNewVoteErrorEvent::EVENT_NOTIFYPOLLNEWVOTEERROREVENT,
              NotifyBreakoutRoomsSessionStartDeniedEvent::
                  EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTDENIEDEVENT})
            plain(type);
        on<NotifyNewPollEvent>(NotifyNewPollEvent::EVENT_NOTIFYNEWPOLLEVENT,
                               [](NotifyNewPollEvent &e) { return poll(e.Poll()); });
        // Questions are joined with a semicolon, which sets them apart from the commas used
        // between fields. A list of one poll, the number 3 and null expects "Q1;-", so one of the
        // two odd elements is dropped and the other is kept as a poll without a question.
        on<NotifyPollsListEvent>(NotifyPollsListEvent::EVENT_NOTIFYPOLLSLISTEVENT,
                                 [](NotifyPollsListEvent &e) {
                                     QStringList out;
                                     for (const PollDTO &p : e.Polls())
                                         out << text(p.Question);
                                     return out.join(QLatin1Char(';'));
                                 });
        // Only the number of option updates is logged, not their votes. The voter count is read by
        // converting: "5" gives 5, and a missing count gives nan. An update without options still
        // arrives with an empty list, printed as options=0.
        on<NotifyPollNewVoteEvent>(
            NotifyPollNewVoteEvent::EVENT_NOTIFYPOLLNEWVOTEEVENT, [](NotifyPollNewVoteEvent &e) {
                const PollUpdateDTO &u = e.PollUpdate();
                return num(u.Index) + QLatin1Char(',') + num(u.VotersThatVoted) +
                       QStringLiteral(",options=") + QString::number(u.OptionUpdates->size());
            });
        // Shared by three event classes that have only PollIndex() in common. An index sent as "3"
        // in quotes is logged as 0, because only a JSON number is accepted.
        auto index = [](auto &e) { return num(e.PollIndex()); };
        on<NotifyPollFinishedEvent>(NotifyPollFinishedEvent::EVENT_NOTIFYPOLLFINISHEDEVENT, index);
        on<NotifyPollTimesUpEvent>(NotifyPollTimesUpEvent::EVENT_NOTIFYPOLLTIMESUPEVENT, index);
        on<NotifyPollDocumentCreationFailedEvent>(
            NotifyPollDocumentCreationFailedEvent::EVENT_NOTIFYPOLLDOCUMENTCREATIONFAILEDEVENT,
            index);
        // The largest payload in the table. Its fields are logged in the order in which the server
        // sends the arguments, so a row can be read from left to right against its expected text.
        on<NotifyBreakoutRoomsSessionStartedEvent>(
            NotifyBreakoutRoomsSessionStartedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT,
            [](NotifyBreakoutRoomsSessionStartedEvent &e) {
                // The start time is printed as a whole number of milliseconds and not through
                // num(), which would shorten 1704164645000 to 1.70416e+12. The text
                // 2024-01-02T03:04:05Z gives that number in any time zone because of its Z. An
                // omitted time, or one sent as a number, gives an invalid date and prints as
                // "nodate".
                return QStringList{j(e.ClientsDistribution()),
                                   num(e.TotalBreakoutRooms()),
                                   num(e.BreakoutRoomId()),
                                   flag(e.ReplicateWhiteboards()),
                                   flag(e.ReplicateCurrentWhiteboardOnly()),
                                   text(e.CurrentWhiteboardId()),
                                   rights(e.ParticipantsPermissions()),
                                   num(e.MaxUsersWithAudio()),
                                   e.StartTime().isValid()
                                       ? QString::number(e.StartTime().toMSecsSinceEpoch())
                                       : QStringLiteral("nodate")}
                    .join(QLatin1Char(','));
            });
        // The distribution comes last, as it does in the call. When it is not sent at all the
        // event is still raised and carries [null,[]], and the audio limit falls back to 1.
        on<NotifyBreakoutRoomChangedEvent>(
            NotifyBreakoutRoomChangedEvent::EVENT_NOTIFYBREAKOUTROOMCHANGEDEVENT,
            [](NotifyBreakoutRoomChangedEvent &e) {
                return num(e.BreakoutRoomId()) + QLatin1Char(',') +
                       rights(e.ParticipantsPermissions()) + QLatin1Char(',') +
                       num(e.MaxUsersWithAudio()) + QLatin1Char(',') + j(e.ClientsDistribution());
            });
        // Here the distribution is required: the rows with only two arguments, or with a third
        // that does not parse, raise nothing. An unusable client id or room number does not stop
        // the event and prints as "-" or 0.
        on<NotifyUserMovedToBreakoutRoomEvent>(
            NotifyUserMovedToBreakoutRoomEvent::EVENT_NOTIFYUSERMOVEDTOBREAKOUTROOMEVENT,
            [](NotifyUserMovedToBreakoutRoomEvent &e) {
                return text(e.ClientId()) + QLatin1Char(',') + num(e.BreakoutRoomId()) +
                       QLatin1Char(',') + j(e.ClientsDistribution());
            });
        // The unassigned clients are optional in the event and are followed only if set. Sending
        // them as an object, {"0":"c3"}, leaves them unset and prints "none", while the
        // distribution beside them is still delivered.
        on<NotifyBreakoutRoomsAutomaticDistributionEvent>(
            NotifyBreakoutRoomsAutomaticDistributionEvent::
                EVENT_NOTIFYBREAKOUTROOMSAUTOMATICDISTRIBUTIONEVENT,
            [](NotifyBreakoutRoomsAutomaticDistributionEvent &e) {
                return (e.ClientsUnassigned() ? j(*e.ClientsUnassigned())
                                              : QStringLiteral("none")) +
                       QLatin1Char(',') + j(e.ClientsDistribution());
            });
        // If the second argument is left out, the audio limit is 1; if it is sent, its value is
        // used. Permissions that are not an object, such as true, suppress the event.
        on<NotifyBreakoutRoomsSessionStoppedEvent>(
            NotifyBreakoutRoomsSessionStoppedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTOPPEDEVENT,
            [](NotifyBreakoutRoomsSessionStoppedEvent &e) {
                return rights(e.ParticipantsPermissions()) + QLatin1Char(',') +
                       num(e.MaxUsersWithAudio());
            });
        // Both arguments have to be present, though not readable: 5 and an unquoted t1 still raise
        // the event and print as -,- while a single argument raises nothing.
        on<NotifyNewMessageInBreakoutRoomsEvent>(
            NotifyNewMessageInBreakoutRoomsEvent::EVENT_NOTIFYNEWMESSAGEINBREAKOUTROOMSEVENT,
            [](NotifyNewMessageInBreakoutRoomsEvent &e) {
                return text(e.Message()) + QLatin1Char(',') + text(e.ClientId());
            });
        // A missing argument gives index 0 here, and so does one that does not parse. This differs
        // from the poll index callbacks, which raise nothing when the argument is missing.
        on<NotifyMessageInBreakoutRoomsSentEvent>(
            NotifyMessageInBreakoutRoomsSentEvent::EVENT_NOTIFYMESSAGEINBREAKOUTROOMSSENTEVENT,
            [](NotifyMessageInBreakoutRoomsSentEvent &e) { return num(e.MessageIndex()); });
    }
};

// An argument list: JSON texts as AMF strings; a few rows pass plain values.
struct Row {
    // Passed to invokeClientMethod as it stands, so upper and lower case count.
    const char *callback;
    amf::List args;
    // An empty text means that the callback is accepted but logs nothing; the test still demands
    // an answer for it. It does not mark a refused name.
    const char *expected; // the log, entries separated by " | "
};

// Wraps JSON text in an AMF string, the form in which the gateway expects its arguments. The text
// is copied into a QString, so rows may pass c_str() of a temporary std::string. Whoever wants a
// JSON string has to include the quotes: s("\"c1\"") is the string c1, whereas s("c1") is
// malformed.
amf::Value s(const char *jsonText)
{
    return amf::Value(QString::fromUtf8(jsonText));
}

// The flag is deliberately the string "false" and not a boolean. Converted, any non-empty string
// is true, so setCurrentParticipant reports a teacher; read strictly, it is not a boolean and
// gives false. Replacing it with a real false would take away what tells the two readings apart.
const char *const kAlice = R"({"clientId":"a","isTeacher":"false"})";
// The counterpart with a real boolean, for which both ways of reading agree on true.
const char *const kBob = R"({"clientId":"b","isTeacher":true})";

// Built on the first call and shared by the tests that walk through it. Being local to the
// function, the table is not constructed during program start, when the order between source files
// is not fixed.
const std::vector<Row> &rows()
{
    // Each callback needs at least two rows, or EveryCallbackHasRows fails. When one call raises
    // several events, the expected entries are joined with " | " in the order they were raised.
    // Note the difference between an argument that is absent and one that is unusable: in the
    // breakout room rows an audio limit that is not sent becomes 1, but one sent as the string "1"
    // becomes 0. Keys of a distribution are sorted, so {"1":["b"],"0":["a"],"10":["k"]} becomes
    // [["a"],["b"],["k"]].
    static const std::vector<Row> table = {
        // Room and diagnostics.
        {"SetCurrentGUIData",
         {s(R"({"WallpaperURL":"http://w/p.png","HelpURL":5})")},
         "GUIData(http://w/p.png,5)"},
        {"SetCurrentGUIData", {s(R"({})")}, "GUIData(-,-)"},
        {"SetCurrentGUIData", {s(R"(["http://w"])")}, ""},
        {"SetCurrentGUIData", {s("{\"WallpaperURL\":")}, ""},
        {"SetCurrentGUIData", {}, ""},
        {"SetPrerequisitesContextCommand",
         {s(R"({"allowRTMPTConnection":"yes","minimumFlashPlayerVersionRequired":"11"})")},
         "SetPrerequisitesContext(true,11)"},
        {"SetPrerequisitesContextCommand", {s("true")}, ""},
        {"NotifyServerException",
         {s(R"({"application":"error.x","message":"boom"})")},
         "serverError(error.x,boom)"},
        {"NotifyServerException", {s("42")}, "serverError(-,-)"},
        {"NotifyServerException", {s("not json")}, "serverError(-,-)"},
        {"roomClosed", {}, "roomClosed"},
        {"roomClosed", {s("{garbage")}, "roomClosed"},
        {"disconnectUserFromRoom", {s("\"bye\"")}, "connectionFailed"},
        {"disconnectUserFromRoom", {}, "connectionFailed"},
        {"enterEventRoom", {s("{}")}, ""},
        {"enterEventRoom", {}, ""},
        {"ack", {amf::Value(5)}, "ack(5)"},
        {"ack", {}, "ack(undefined)"},
        {"onEcho", {s("[1,2]")}, "onEcho(\"[1,2]\")"},
        {"onEcho", {}, "onEcho(undefined)"},
        {"onLatencyLoopback", {amf::Value(0)}, "onLatencyLoopback"},
        {"onLatencyLoopback", {}, "onLatencyLoopback"},

        // Participants and floor. The current user reads by converting, the
        // participants strictly.
        {"setCurrentParticipant", {s(kAlice)}, "setCurrentParticipant(a,teacher=true)"},
        {"setCurrentParticipant",
         {s(R"({"clientId":42})")},
         "setCurrentParticipant(42,teacher=false)"},
        {"setCurrentParticipant", {s(R"({})")}, "setCurrentParticipant(-,teacher=false)"},
        {"setCurrentParticipant", {s(R"([{"clientId":"a"}])")}, ""},
        {"setCurrentParticipant", {s("\"a\"")}, ""},
        {"setCurrentParticipant", {s("{\"clientId\"")}, ""},
        {"setCurrentParticipant", {amf::Value::object({{QStringLiteral("clientId"), "a"}})}, ""},
        {"setCurrentParticipant", {}, ""},
        {"floorGiven", {s(kBob)}, "FloorGivenEvent(b,teacher=true)"},
        {"floorGiven", {s("null")}, ""},
        {"floorGiven", {s("[]")}, ""},
        {"giveFloorDenied",
         {s((std::string("[") + kAlice + "," + kBob + "]").c_str())},
         "GiveFloorDeniedEvent(a,teacher=false) | GiveFloorDeniedEvent(b,teacher=true)"},
        {"giveFloorDenied", {s("[]")}, ""},
        {"giveFloorDenied",
         {s(R"([7,{"clientId":"b"}])")},
         "GiveFloorDeniedEvent(b,teacher=false)"},
        {"giveFloorDenied", {s(R"({"0":{"clientId":"a"}})")}, ""},
        {"notifyCurrentParticipants",
         {s(R"([{"clientId":"a"},{"clientId":"b"},{"clientId":42}])")},
         "NotifyCurrentParticipants(a,b,-)"},
        {"notifyCurrentParticipants", {s("[]")}, "NotifyCurrentParticipants()"},
        {"notifyCurrentParticipants", {s(R"({"0":{"clientId":"a"},"1":{"clientId":"b"}})")}, ""},
        {"notifyCurrentParticipants", {s(R"({"clientId":"a"})")}, ""},
        {"notifyCurrentParticipants", {s("\"a\"")}, ""},
        {"notifyCurrentParticipants", {}, ""},
        {"notifyNewParticipant",
         {s(R"([{"clientId":"a"},{"clientId":"b"}])")},
         "NotifyNewParticipant(a,teacher=false) | NotifyNewParticipant(b,teacher=false)"},
        {"notifyNewParticipant", {s("[]")}, ""},
        {"notifyNewParticipant", {s("[null,\"x\"]")}, ""},
        {"notifyNewParticipant", {s("[")}, ""},
        {"notifyUpdateInParticipantList",
         {s(R"([{"clientId":"b"}])")},
         "notifyUpdateInParticipantList(b)"},
        {"notifyUpdateInParticipantList", {s("[]")}, "notifyUpdateInParticipantList()"},
        {"notifyUpdateInParticipantList", {s(R"({"0":{"clientId":"b"}})")}, ""},
        {"notifyUserLeave", {s("\"c9\"")}, "NotifyUserLeave(c9)"},
        {"notifyUserLeave", {s("42")}, "NotifyUserLeave(-)"},
        {"notifyUserLeave", {s("c9")}, "NotifyUserLeave(-)"},
        {"notifyUserLeave", {s(R"(["c9"])")}, "NotifyUserLeave(-)"},
        {"notifyUserLeave", {}, "NotifyUserLeave(-)"},
        {"notifyParticipantStatusChanged",
         {s((std::string("[") + kAlice + "," + kBob + "]").c_str())},
         "NotifyParticipantStatusChanged(a,teacher=false) | "
         "NotifyParticipantStatusChanged(b,teacher=true)"},
        {"notifyParticipantStatusChanged", {s(kAlice)}, ""},
        {"notifyParticipantStatusChanged", {s(R"({"1":{"clientId":"b"}})")}, ""},
        {"notifyParticipantHandLowered",
         {s(R"([{"clientId":"s"},{"clientId":"t","isTeacher":true}])")},
         "NotifyParticipantHandLowered(s,t)"},
        {"notifyParticipantHandLowered", {s(R"([{"clientId":"s"}])")}, ""},
        {"notifyParticipantHandLowered", {s("[1,2]")}, ""},
        {"notifyParticipantHandLowered", {s(R"({"0":{"clientId":"s"},"1":{}})")}, ""},

        // Recording: the argument is not looked at.
        {"notifyRecordingStarted", {s("\"x\"")}, "NotifyRecordingStarted"},
        {"notifyRecordingStarted", {}, "NotifyRecordingStarted"},
        {"notifyRecordingStartFailed", {s("\"x\"")}, "NotifyRecordingStartFailed"},
        {"notifyRecordingStartFailed", {s("{")}, "NotifyRecordingStartFailed"},
        {"notifyRecordingStoped", {s("\"x\"")}, "NotifyRecordingStoped"},
        {"notifyRecordingStoped", {}, "NotifyRecordingStoped"},
        {"notifyRecordingStopFailed", {s("\"x\"")}, "NotifyRecordingStopFailed"},
        {"notifyRecordingStopFailed", {amf::Value(3)}, "NotifyRecordingStopFailed"},

        // Streams.
        {"streamPublishDenied",
         {s(R"({"reason":"r"})")},
         R"(st.notifyStreamPublishDenied({"reason":"r"}))"},
        {"streamPublishDenied", {s("{")}, "st.notifyStreamPublishDenied(-)"},
        {"notifyNewStreamInRoom",
         {s(R"([{"n":1},{"n":2}])")},
         R"(st.notifyNewStreamInRoom({"n":1}))"},
        {"notifyNewStreamInRoom", {s("[]")}, "st.notifyNewStreamInRoom(-)"},
        {"notifyNewStreamInRoom", {s(R"({"0":{"n":1}})")}, "st.notifyNewStreamInRoom(-)"},
        {"notifyNewStreamListInRoom",
         {s(R"([{"n":1}])")},
         R"(st.notifyNewStreamListInRoom([{"n":1}]))"},
        {"notifyNewStreamListInRoom", {}, "st.notifyNewStreamListInRoom([])"},
        {"notifyNewStreamListInRoom", {s("x")}, "st.notifyNewStreamListInRoom(-)"},
        {"notifyStreamRemovedFromRoom",
         {s(R"([{"n":3}])")},
         R"(st.notifyStreamRemovedFromRoom({"n":3}))"},
        {"notifyStreamRemovedFromRoom", {s("3")}, "st.notifyStreamRemovedFromRoom(-)"},
        {"notifyStreamListRemovedFromRoom",
         {s(R"([{"n":3}])")},
         R"(st.notifyStreamListRemovedFromRoom([{"n":3}]))"},
        {"notifyStreamListRemovedFromRoom", {}, "st.notifyStreamListRemovedFromRoom([])"},
        {"notifyStreamListRemovedFromRoom", {s("]")}, "st.notifyStreamListRemovedFromRoom(-)"},
        {"streamVideoMuted",
         {s(R"({"streamPublishedName":"p"})")},
         R"(st.streamVideoMuted({"streamPublishedName":"p"}))"},
        {"streamVideoMuted", {s("")}, "st.streamVideoMuted(-)"},
        {"streamVideoUnmuted",
         {s(R"({"streamPublishedName":"p"})")},
         R"(st.streamVideoUnmuted({"streamPublishedName":"p"}))"},
        {"streamVideoUnmuted", {}, "st.streamVideoUnmuted(-)"},
        {"streamAudioMuted",
         {s(R"([{"streamPublishedName":"p"}])")},
         R"(st.streamAudioMuted({"streamPublishedName":"p"}))"},
        {"streamAudioMuted", {s(R"({"streamPublishedName":"p"})")}, "st.streamAudioMuted(-)"},
        {"streamAudioUnmuted",
         {s(R"([{"streamPublishedName":"p"}])")},
         R"(st.streamAudioUnmuted({"streamPublishedName":"p"}))"},
        {"streamAudioUnmuted", {s("[]")}, "st.streamAudioUnmuted(-)"},
        {"stopDesktopSharing", {s("\"c1\"")}, R"(st.stopDesktopSharing("c1"))"},
        {"stopDesktopSharing", {s("c1")}, "st.stopDesktopSharing(-)"},
        {"closeDesktopSharing", {s("\"c1\"")}, R"(st.closeDesktopSharing("c1"))"},
        {"closeDesktopSharing", {amf::Value(1)}, "st.closeDesktopSharing(-)"},
        {"prepareDesktopSharing", {amf::Value(7)}, "st.prepareDesktopSharing(7)"},
        {"prepareDesktopSharing", {}, "st.prepareDesktopSharing(undefined)"},
        {"notifyCorruptedStream", {s("\"x\"")}, "st.notifyCorruptedStream()"},
        {"notifyCorruptedStream", {}, "st.notifyCorruptedStream()"},
        {"getUserStreamInfo", {amf::Value(1)}, "st.getUserStreamInfo(1)"},
        {"getUserStreamInfo", {}, "st.getUserStreamInfo(undefined)"},

        // Whiteboards and shared video.
        {"notifyWhiteboardsStatus",
         {s(R"({"currentWhiteboardId":"_whiteboard"})")},
         R"(wb.notifyWhiteboardsStatus({"currentWhiteboardId":"_whiteboard"}))"},
        {"notifyWhiteboardsStatus", {}, "wb.notifyWhiteboardsStatus(-)"},
        {"notifyNewWhiteboardSelected",
         {s("\"_whiteboard_two\"")},
         R"(wb.notifyNewWhiteboardSelected("_whiteboard_two"))"},
        {"notifyNewWhiteboardSelected",
         {s("_whiteboard_two")},
         "wb.notifyNewWhiteboardSelected(-)"},
        {"notifyNewDocumentInWhiteboard",
         {s("\"d.pdf\""), s("\"_whiteboard_three\"")},
         R"(wb.notifyNewDocumentInWhiteboard("d.pdf","_whiteboard_three"))"},
        {"notifyNewDocumentInWhiteboard",
         {s("\"d.pdf\"")},
         R"(wb.notifyNewDocumentInWhiteboard("d.pdf",-))"},
        {"notifyNewDocumentInWhiteboard",
         {s("d.pdf"), s("{")},
         "wb.notifyNewDocumentInWhiteboard(-,-)"},
        {"notifyDocumentPageChanged", {s("3")}, "wb.notifyDocumentPageChanged(3)"},
        {"notifyDocumentPageChanged", {s("\"3\"")}, R"(wb.notifyDocumentPageChanged("3"))"},
        {"sendVarsToWhiteboard",
         {s(R"(["whiteboard",1700000000000,"draw",{"1":[1],"0":"paint"}])")},
         R"(wb.sendVarsToWhiteboard(["whiteboard",1700000000000,"draw",{"0":"paint","1":[1]}]))"},
        {"sendVarsToWhiteboard", {s("[\"whiteboard\"")}, "wb.sendVarsToWhiteboard(-)"},
        {"notifyVideoLoaded",
         {s(R"(["http://v/a.mp4",0,"k"])")},
         R"(wb.notifyVideoLoaded(["http://v/a.mp4",0,"k"]))"},
        {"notifyVideoLoaded", {}, "wb.notifyVideoLoaded(-)"},
        {"notifyVideoUnloaded", {s("\"_whiteboard\"")}, R"(wb.notifyVideoUnloaded("_whiteboard"))"},
        {"notifyVideoUnloaded", {s("nope")}, "wb.notifyVideoUnloaded(-)"},
        {"notifyVideoPlayed",
         {s("12.5"), s("\"_whiteboard\"")},
         R"(wb.notifyVideoPlayed(12.5,"_whiteboard"))"},
        {"notifyVideoPlayed", {s("12.5")}, "wb.notifyVideoPlayed(12.5,-)"},
        {"notifyVideoPaused",
         {s("3"), s("\"_whiteboard_two\"")},
         R"(wb.notifyVideoPaused(3,"_whiteboard_two"))"},
        {"notifyVideoPaused", {s("x"), s("y")}, "wb.notifyVideoPaused(-,-)"},
        {"notifyVideoTracked",
         {s("40"), s("\"_whiteboard\"")},
         R"(wb.notifyVideoTracked(40,"_whiteboard"))"},
        {"notifyVideoTracked", {}, "wb.notifyVideoTracked(-,-)"},
        {"notifyVideoMuted",
         {s("true"), s("\"_whiteboard\"")},
         R"(wb.notifyVideoMuted(true,"_whiteboard"))"},
        {"notifyVideoMuted", {s("\"true\"")}, R"(wb.notifyVideoMuted("true",-))"},
        {"setCurrentDocumentPage", {s("2")}, ""},
        {"setCurrentDocumentPage", {}, ""},
        {"notifyDocumentInWhiteboardLoaded", {s("\"d\"")}, ""},
        {"notifyDocumentInWhiteboardLoaded", {}, ""},

        // Documents.
        {"notifyDocumentsList",
         {s(R"([{"key":"a.pdf"}])")},
         R"(doc.notifyDocumentsList([{"key":"a.pdf"}]))"},
        {"notifyDocumentsList", {s(R"({"0":{"key":"a.pdf"}})")}, "doc.notifyDocumentsList(-)"},
        {"notifyDocumentsList", {s("null")}, "doc.notifyDocumentsList(-)"},
        {"notifyNewDocument",
         {s(R"({"key":"b.png"})")},
         R"(doc.notifyNewDocument({"key":"b.png"}))"},
        {"notifyNewDocument", {s("{")}, "doc.notifyNewDocument(-)"},
        {"notifyDocumentDeleted", {s("\"a.pdf\"")}, R"(doc.notifyDocumentDeleted("a.pdf"))"},
        {"notifyDocumentDeleted", {}, "doc.notifyDocumentDeleted(-)"},
        {"notifyDocumentDeleteFailed",
         {s("\"a.pdf\"")},
         R"(doc.notifyDocumentDeleteFailed("a.pdf"))"},
        {"notifyDocumentDeleteFailed", {s("a.pdf")}, "doc.notifyDocumentDeleteFailed(-)"},
        {"notifyDocumentConverted", {s("true")}, "doc.notifyDocumentConverted(true)"},
        {"notifyDocumentConverted", {s("tru")}, "doc.notifyDocumentConverted(-)"},
        {"notifyDocumentConversionCancelled",
         {s(R"({"key":"c"})")},
         R"(doc.notifyDocumentConversionCancelled({"key":"c"}))"},
        {"notifyDocumentConversionCancelled", {}, "doc.notifyDocumentConversionCancelled(-)"},
        {"notifyNewExternalMedia",
         {s(R"({"url":"http://m"})")},
         R"(doc.notifyNewExternalMedia({"url":"http://m"}))"},
        {"notifyNewExternalMedia", {s("'x'")}, "doc.notifyNewExternalMedia(-)"},
        {"notifyGeneratingPollDocument", {s("2")}, "doc.notifyGeneratingPollDocument(2)"},
        {"notifyGeneratingPollDocument", {s("")}, "doc.notifyGeneratingPollDocument(-)"},
        {"notifyPollDocumentConverted",
         {s("2"), s("false")},
         "doc.notifyPollDocumentConverted(2,false)"},
        {"notifyPollDocumentConverted", {s("2")}, "doc.notifyPollDocumentConverted(2,-)"},

        // Chat.
        {"notifyNewChatConversation",
         {s(R"({"id":1})")},
         R"(chat.notifyNewChatConversation({"id":1}))"},
        {"notifyNewChatConversation", {s("{\"id\":")}, "chat.notifyNewChatConversation(-)"},
        {"notifyNewChatMessage",
         {s(R"({"text":"hi"})")},
         R"(chat.notifyNewChatMessage({"text":"hi"}))"},
        {"notifyNewChatMessage", {}, "chat.notifyNewChatMessage(-)"},
        {"notifyNewPublicChatMessage",
         {s(R"({"text":"hi","messageIndex":3})")},
         R"(chat.notifyNewPublicChatMessage({"messageIndex":3,"text":"hi"}))"},
        {"notifyNewPublicChatMessage", {amf::Value(3)}, "chat.notifyNewPublicChatMessage(-)"},
        {"notifyPublicChatDisabledCommand", {s("\"x\"")}, "chat.notifyPublicChatDisabledCommand()"},
        {"notifyPublicChatDisabledCommand", {}, "chat.notifyPublicChatDisabledCommand()"},
        {"notifyPublicChatEnabledCommand", {s("\"x\"")}, "chat.notifyPublicChatEnabledCommand()"},
        {"notifyPublicChatEnabledCommand", {}, "chat.notifyPublicChatEnabledCommand()"},

        // Polls. A required argument that is missing, or a poll or update
        // that is not an object, raises nothing; a bare poll index that is not
        // a JSON number reads as 0.
        {"notifyNewPoll",
         {s(R"({"question":"Q","options":[{"description":"a"},{"description":"b"}],)"
            R"("hasDuration":true,"duration":"2"})")},
         "notifyNewPoll(Q,options=2,duration=2)"},
        {"notifyNewPoll", {s(R"({"question":"Q"})")}, "notifyNewPoll(Q,options=0,duration=nan)"},
        {"notifyNewPoll", {s("[{\"question\":\"Q\"}]")}, ""},
        {"notifyNewPoll", {s("{\"question\"")}, ""},
        {"notifyNewPoll", {}, ""},
        {"notifyPollsList",
         {s(R"([{"question":"Q1"},{"question":"Q2"}])")},
         "notifyPollsList(Q1;Q2)"},
        {"notifyPollsList", {s(R"([{"question":"Q1"},3,null])")}, "notifyPollsList(Q1;-)"},
        {"notifyPollsList", {s(R"({"0":{"question":"Q1"}})")}, "notifyPollsList()"},
        {"notifyPollsList", {s("[")}, "notifyPollsList()"},
        {"notifyPollsList", {}, ""},
        {"notifyPollNewVote",
         {s(R"({"index":2,"votersThatVoted":"5","options":[{"votes":3},{"votes":2}]})")},
         "notifyPollNewVote(2,5,options=2)"},
        {"notifyPollNewVote", {s(R"({"index":1})")}, "notifyPollNewVote(1,nan,options=0)"},
        {"notifyPollNewVote", {s("7")}, ""},
        {"notifyPollNewVote", {}, ""},
        {"notifyPollFinished", {s("3")}, "notifyPollFinished(3)"},
        {"notifyPollFinished", {s("\"3\"")}, "notifyPollFinished(0)"},
        {"notifyPollFinished", {s("{")}, "notifyPollFinished(0)"},
        {"notifyPollFinished", {}, ""},
        {"notifyPollTimesUp", {s("1")}, "notifyPollTimesUp(1)"},
        {"notifyPollTimesUp", {s("[1]")}, "notifyPollTimesUp(0)"},
        {"notifyPollTimesUp", {}, ""},
        {"notifyPollVoteProcessed", {}, "notifyPollVoteProcessed"},
        {"notifyPollVoteProcessed", {s("{garbage")}, "notifyPollVoteProcessed"},
        {"notifyPollNewVoteError", {}, "notifyPollNewVoteError"},
        {"notifyPollNewVoteError", {s("[1,")}, "notifyPollNewVoteError"},
        {"notifyPollDocumentCreationFailed", {s("4")}, "notifyPollDocumentCreationFailed(4)"},
        {"notifyPollDocumentCreationFailed", {s("null")}, "notifyPollDocumentCreationFailed(0)"},
        {"notifyPollDocumentCreationFailed", {}, ""},

        // Breakout rooms. Element 1 of a distribution becomes a list in
        // numeric key order; defaults stand in only for arguments not sent.
        {"notifyBreakoutRoomsSessionStarted",
         {s(R"([["m1"],{"1":["b"],"0":["a"],"10":["k"]}])"), s("2"), s("1"), s("false"), s("true"),
          s("\"_whiteboard_two\""),
          s(R"({"allowBroadcastAudioAndVideo":true,"allowBroadcastAudio":"x",)"
            R"("allowWriteInWhiteboard":0})"),
          s("3"), s("\"2024-01-02T03:04:05Z\"")},
         R"(notifyBreakoutRoomsSessionStarted([["m1"],[["a"],["b"],["k"]]],2,1,false,true,)"
         R"(_whiteboard_two,true/true/false,3,1704164645000))"},
        {"notifyBreakoutRoomsSessionStarted",
         {s(R"([["m1"],[["a"],["b"]]])"), s("2"), s("0"), s("true"), s("false"), s("\"\""),
          s("{}")},
         R"(notifyBreakoutRoomsSessionStarted([["m1"],[["a"],["b"]]],2,0,true,false,,)"
         R"(false/false/false,1,nodate))"},
        {"notifyBreakoutRoomsSessionStarted",
         {s("[[],[]]"), s("\"2\""), s("\"1\""), s("1"), s("\"true\""), s("7"), s("{}"), s("\"1\""),
          s("1704164645000")},
         "notifyBreakoutRoomsSessionStarted([[],[]],0,0,false,false,-,false/false/false,0,"
         "nodate)"},
        {"notifyBreakoutRoomsSessionStarted",
         {s(R"({"0":[],"1":[]})"), s("2"), s("0"), s("true"), s("false"), s("\"\""), s("{}")},
         ""},
        {"notifyBreakoutRoomsSessionStarted",
         {s("[[],[]]"), s("2"), s("0"), s("true"), s("false"), s("\"\""), s("[]")},
         ""},
        {"notifyBreakoutRoomsSessionStarted", {s("[[],[]]")}, ""},
        {"notifyBreakoutRoomsSessionStarted", {}, ""},
        {"notifyBreakoutRoomChanged",
         {s("2"), s(R"({"allowBroadcastAudio":true})"), s("4"), s(R"([["m"],[["a"],["b"]]])")},
         R"(notifyBreakoutRoomChangedEvent(2,false/true/false,4,[["m"],[["a"],["b"]]]))"},
        {"notifyBreakoutRoomChanged",
         {s("2"), s("{}")},
         "notifyBreakoutRoomChangedEvent(2,false/false/false,1,[null,[]])"},
        {"notifyBreakoutRoomChanged",
         {s("\"2\""), s("{}"), s("1"), s("[[\"m\"]]")},
         R"(notifyBreakoutRoomChangedEvent(0,false/false/false,1,[["m"],[]]))"},
        {"notifyBreakoutRoomChanged", {s("2"), s("{}"), s("1"), s("\"[]\"")}, ""},
        {"notifyBreakoutRoomChanged", {s("2"), s("true")}, ""},
        {"notifyBreakoutRoomChanged", {s("2")}, ""},
        {"notifyUserMovedToBreakoutRoom",
         {s("\"c1\""), s("1"), s(R"([[],{"0":[],"1":["c1"]}])")},
         R"(notifyUserMovedToBreakoutRoomEvent(c1,1,[[],[[],["c1"]]]))"},
        {"notifyUserMovedToBreakoutRoom",
         {s("7"), s("\"1\""), s("[]")},
         "notifyUserMovedToBreakoutRoomEvent(-,0,[null,[]])"},
        {"notifyUserMovedToBreakoutRoom", {s("\"c1\""), s("1"), s("{")}, ""},
        {"notifyUserMovedToBreakoutRoom", {s("\"c1\""), s("1")}, ""},
        {"notifyBreakoutRoomsAutomaticDistribution",
         {s(R"(["c3"])"), s(R"([["m"],[["a"]]])")},
         R"(notifyBreakoutRoomsAutomaticDistribution(["c3"],[["m"],[["a"]]]))"},
        {"notifyBreakoutRoomsAutomaticDistribution",
         {s(R"({"0":"c3"})"), s("[[],[]]")},
         "notifyBreakoutRoomsAutomaticDistribution(none,[[],[]])"},
        {"notifyBreakoutRoomsAutomaticDistribution", {s("[]"), s("5")}, ""},
        {"notifyBreakoutRoomsAutomaticDistribution", {s("[]")}, ""},
        {"notifyBreakoutRoomsSessionStartDenied", {}, "notifyBreakoutRoomsSessionStartDenied"},
        {"notifyBreakoutRoomsSessionStartDenied",
         {s("{")},
         "notifyBreakoutRoomsSessionStartDenied"},
        {"notifyBreakoutRoomsSessionStopped",
         {s(R"({"allowWriteInWhiteboard":true})")},
         "notifyBreakoutRoomsSessionStopped(false/false/true,1)"},
        {"notifyBreakoutRoomsSessionStopped",
         {s("{}"), s("4")},
         "notifyBreakoutRoomsSessionStopped(false/false/false,4)"},
        {"notifyBreakoutRoomsSessionStopped", {s("true"), s("4")}, ""},
        {"notifyBreakoutRoomsSessionStopped", {}, ""},
        {"notifyNewMessageInBreakoutRooms",
         {s("\"back in 5\""), s("\"t1\"")},
         "notifyNewMessageInBreakoutRoomsEvent(back in 5,t1)"},
        {"notifyNewMessageInBreakoutRooms",
         {s("5"), s("t1")},
         "notifyNewMessageInBreakoutRoomsEvent(-,-)"},
        {"notifyNewMessageInBreakoutRooms", {s("\"back in 5\"")}, ""},
        {"notifyMessageInBreakoutRoomsSent", {s("7")}, "notifyMessageInBreakoutRoomsSentEvent(7)"},
        {"notifyMessageInBreakoutRoomsSent", {}, "notifyMessageInBreakoutRoomsSentEvent(0)"},
        {"notifyMessageInBreakoutRoomsSent", {s("x")}, "notifyMessageInBreakoutRoomsSentEvent(0)"},
    };
    // The table is static, so the reference stays valid after the function returns.
    return table;
}

} // namespace

// Runs the whole table. Failures are reported with EXPECT and do not stop the loop, so one run
// shows all rows that differ.
TEST(ZymGatewayCallbacks, EachCallbackWithWellFormedAndMalformedTexts)
{
    for (const Row &row : rows()) {
        // Names the failing row in the output, since the checks below sit on the same lines for
        // all of them. Only the first argument is shown, so rows of a callback that differ only in
        // later arguments have to be told apart by the logged text. The empty case is tested
        // before args[0] is touched.
        SCOPED_TRACE(std::string(row.callback) + " " +
                     (row.args.empty() ? std::string("(no argument)")
                                       : row.args[0].debugString().toStdString()));
        // A new harness for each row keeps them independent. Some callbacks change the gateway for
        // good, such as roomClosed, which turns off reconnecting, or disconnectUserFromRoom, which
        // closes the connection.
        Harness h;
        const auto answer =
            h.gateway.invokeClientMethod(QString::fromLatin1(row.callback), row.args);
        // An answer is due even when the arguments are malformed and nothing was raised. Only an
        // unknown name yields no value.
        EXPECT_TRUE(answer.has_value());
        // Compares the complete log, so a surplus, missing or reordered entry fails as well as a
        // wrong one. The std::string form makes gtest print readable text and compare content with
        // the C string instead of addresses.
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}

// Guards the table against gaps: a callback added to the gateway without rows makes this fail.
TEST(ZymGatewayCallbacks, EveryCallbackHasRows)
{
    // Keeps duplicates on purpose, because the check below counts how often each name occurs.
    QStringList covered;
    for (const Row &row : rows())
        covered << QString::fromLatin1(row.callback);
    // Walks the gateway's names and not the table's, so that a callback with no row at all is
    // noticed. Two is only a lower bound on the number of rows; whether they cover both good and
    // bad input is up to whoever writes them.
    for (const QString &name : ZymCallbacks::names())
        EXPECT_GE(covered.count(name), 2) << name.toStdString();
}

// Pins the set of callable names in both directions. Renaming, adding or removing a callback has
// to be repeated in this list, including odd spellings such as notifyRecordingStoped, because the
// server calls them by exactly these names.
TEST(ZymGatewayCallbacks, TheTableHoldsExactlyTheServerProtocol)
{
    // Written out by hand and not derived from the table or the gateway, as otherwise a change
    // there would alter both sides of the comparison. The order does not matter to the checks.
    const QStringList expected = {"SetCurrentGUIData",
                                  "SetPrerequisitesContextCommand",
                                  "NotifyServerException",
                                  "roomClosed",
                                  "disconnectUserFromRoom",
                                  "enterEventRoom",
                                  "ack",
                                  "onEcho",
                                  "onLatencyLoopback",
                                  "setCurrentParticipant",
                                  "floorGiven",
                                  "giveFloorDenied",
                                  "notifyCurrentParticipants",
                                  "notifyNewParticipant",
                                  "notifyUpdateInParticipantList",
                                  "notifyUserLeave",
                                  "notifyParticipantStatusChanged",
                                  "notifyParticipantHandLowered",
                                  "notifyRecordingStarted",
                                  "notifyRecordingStartFailed",
                                  "notifyRecordingStoped",
                                  "notifyRecordingStopFailed",
                                  "streamPublishDenied",
                                  "notifyNewStreamInRoom",
                                  "notifyNewStreamListInRoom",
                                  "notifyStreamRemovedFromRoom",
                                  "notifyStreamListRemovedFromRoom",
                                  "streamVideoMuted",
                                  "streamVideoUnmuted",
                                  "streamAudioMuted",
                                  "streamAudioUnmuted",
                                  "stopDesktopSharing",
                                  "closeDesktopSharing",
                                  "prepareDesktopSharing",
                                  "notifyCorruptedStream",
                                  "getUserStreamInfo",
                                  "notifyWhiteboardsStatus",
                                  "notifyNewWhiteboardSelected",
                                  "notifyNewDocumentInWhiteboard",
                                  "notifyDocumentPageChanged",
                                  "sendVarsToWhiteboard",
                                  "notifyVideoLoaded",
                                  "notifyVideoUnloaded",
                                  "notifyVideoPlayed",
                                  "notifyVideoPaused",
                                  "notifyVideoTracked",
                                  "notifyVideoMuted",
                                  "setCurrentDocumentPage",
                                  "notifyDocumentInWhiteboardLoaded",
                                  "notifyDocumentsList",
                                  "notifyNewDocument",
                                  "notifyDocumentDeleted",
                                  "notifyDocumentDeleteFailed",
                                  "notifyDocumentConverted",
                                  "notifyDocumentConversionCancelled",
                                  "notifyNewExternalMedia",
                                  "notifyGeneratingPollDocument",
                                  "notifyPollDocumentConverted",
                                  "notifyNewChatConversation",
                                  "notifyNewChatMessage",
                                  "notifyNewPublicChatMessage",
                                  "notifyPublicChatDisabledCommand",
                                  "notifyPublicChatEnabledCommand",
                                  "notifyNewPoll",
                                  "notifyPollsList",
                                  "notifyPollNewVote",
                                  "notifyPollFinished",
                                  "notifyPollTimesUp",
                                  "notifyPollVoteProcessed",
                                  "notifyPollNewVoteError",
                                  "notifyPollDocumentCreationFailed",
                                  "notifyBreakoutRoomsSessionStarted",
                                  "notifyBreakoutRoomsSessionStartDenied",
                                  "notifyBreakoutRoomsSessionStopped",
                                  "notifyBreakoutRoomChanged",
                                  "notifyUserMovedToBreakoutRoom",
                                  "notifyBreakoutRoomsAutomaticDistribution",
                                  "notifyNewMessageInBreakoutRooms",
                                  "notifyMessageInBreakoutRoomsSent"};
    // A copy that is not const, because removeDuplicates() at the end changes the list it is
    // called on.
    QStringList names = ZymCallbacks::names();
    for (const QString &name : expected)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    // Nothing beyond them.
    for (const QString &name : names)
        EXPECT_TRUE(expected.contains(name)) << name.toStdString();
    // Returns how many entries were removed, so 0 means that no name is listed twice. The two
    // loops above cannot detect this, since contains() is satisfied by a single match.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

// A name has to match exactly, and only names of the protocol can be called from the server.
TEST(ZymGatewayCallbacks, UnknownNamesAreRefused)
{
    Harness h;
    // Two of the names are real callbacks in the wrong case. connectToServer is a public method of
    // the gateway, used by the harness itself, yet it must not be reachable by name from the
    // server side.
    for (const char *name : {"notAKnownCallback", "setcurrentparticipant", "SETCURRENTGUIDATA", "",
                             "close", "connectToServer", "deleteLater"}) {
        SCOPED_TRACE(name);
        // The argument is well-formed JSON, so a refusal can only come from the name. No value in
        // the answer is what sets an unknown callback apart from a known one that raised nothing.
        EXPECT_FALSE(
            h.gateway.invokeClientMethod(QString::fromLatin1(name), {s("{}")}).has_value());
    }
    // Checked once after the loop: the harness is shared by all the names, so an entry left by any
    // of them would still be in the log.
    EXPECT_TRUE(h.log.isEmpty());
}

// The return value of the receiver has to travel through invokeClientMethod to the caller, which
// the table rows do not check beyond its presence.
TEST(ZymGatewayCallbacks, OwnStreamDescriptionGoesBackToTheServer)
{
    Harness h;
    const auto answer = h.gateway.invokeClientMethod(QStringLiteral("getUserStreamInfo"), {});
    // ASSERT and not EXPECT, because the next line dereferences the optional and must not run when
    // it is empty.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->get("streamId").toString(), "s1");

    // Without a streaming gateway the server still gets an answer.
    h.gateway.setStreamingCallbacks(nullptr);
    // The same call on the same gateway, now without a receiver. The result has two layers: the
    // optional holds a value, so the callback counts as known, and that value is an AMF null, so
    // there is no stream to describe.
    const auto none = h.gateway.invokeClientMethod(QStringLiteral("getUserStreamInfo"), {});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isNull());
}

// A missing receiver must not look like an unknown callback: the calls are accepted and go
// nowhere. One callback stands for each of the three areas; streaming is handled in the test
// before.
TEST(ZymGatewayCallbacks, FeatureCallbacksWithoutTheirGatewayAreDropped)
{
    Harness h;
    // The recorder itself stays alive and still writes to the log. If the gateway kept the old
    // pointer, the calls below would leave entries there and the last check would fail.
    h.gateway.setWhiteboardCallbacks(nullptr);
    h.gateway.setDocumentsCallbacks(nullptr);
    h.gateway.setChatCallbacks(nullptr);
    EXPECT_TRUE(h.gateway.invokeClientMethod(QStringLiteral("sendVarsToWhiteboard"), {s("[]")}));
    EXPECT_TRUE(h.gateway.invokeClientMethod(QStringLiteral("notifyNewDocument"), {s("{}")}));
    EXPECT_TRUE(h.gateway.invokeClientMethod(QStringLiteral("notifyNewChatMessage"), {s("{}")}));
    // The log is the real proof here, because the accepted calls above would look the same if a
    // receiver had been reached.
    EXPECT_TRUE(h.log.isEmpty());
}

// Covers what notices from the server do to the gateway's own state, which the table cannot show
// because it looks only at the log. Each block has its own harness, since the retry flag stays off
// once it is cleared.
TEST(ZymGatewayCallbacks, ServerNoticesAndTheRetryFlag)
{
    {
        Harness h;
        h.gateway.invokeClientMethod(QStringLiteral("NotifyServerException"), {s("{}")});
        // An empty object is enough to turn off reconnecting; the notice need not carry an
        // application or a message.
        EXPECT_FALSE(h.gateway.canReconnect());
        EXPECT_EQ(h.connections.lastRecord().closeCount, 0); // the connection stays open
    }
    {
        // Closing the room has the same two effects as a server error, although it is called
        // without an argument.
        Harness h;
        h.gateway.invokeClientMethod(QStringLiteral("roomClosed"), {});
        EXPECT_FALSE(h.gateway.canReconnect());
        EXPECT_EQ(h.connections.lastRecord().closeCount, 0);
    }
    // The retry flag is already off when the listeners hear either notice.
    for (const auto &[method, event] : {std::pair{"roomClosed", "roomClosed"},
                                        std::pair{"NotifyServerException", "serverError"}}) {
        // The pairs hold the method to invoke and the event it raises, which differ for the server
        // error: NotifyServerException is raised as serverError. Both events need a harness of
        // their own, as the first notice would already have cleared the flag for the second.
        Harness h;
        // The two starting values are chosen so that a listener that does not run cannot pass
        // unnoticed: heard would stay false and flagSeen would stay true, and both checks below
        // would fail.
        bool heard = false;
        bool flagSeen = true;
        h.gateway.addEventListener(QString::fromLatin1(event), [&](Event &) {
            heard = true;
            // Read inside the listener, because the order is the point. Checked after the call,
            // the flag would be off even if the gateway had cleared it only after raising the
            // event, and a listener that decides about reconnecting would have seen the old value.
            flagSeen = h.gateway.canReconnect();
        });
        h.gateway.invokeClientMethod(QString::fromLatin1(method), {s("{}")});
        EXPECT_TRUE(heard) << method;
        EXPECT_FALSE(flagSeen) << method;
    }
    {
        // The server's disconnect closes without "connectionClosed".
        Harness h;
        h.gateway.invokeClientMethod(QStringLiteral("disconnectUserFromRoom"), {});
        // Checked before the fake connection reports anything, so the one close counted here was
        // made by the gateway in response to the callback.
        EXPECT_EQ(h.connections.lastRecord().closeCount, 1);
        // Plays the late report that follows a close. The harness also listens for
        // connectionClosed, so if the gateway passed the report on, a second entry would appear in
        // the log and the comparison below would fail.
        h.connections.last()->reportClosed();
        EXPECT_EQ(h.log.join(' '), "connectionFailed");
    }
}

// With several participants in one call, the first event has to reach its last listener before the
// second one is raised. The table cannot show this, because it has a single listener for each
// event type.
TEST(ZymGatewayCallbacks, EachElementIsDeliveredBeforeTheNext)
{
    Harness h;
    // Registered after the harness's own listener for the same type, so it runs second for each
    // event and marks the point at which delivery of that event is complete.
    h.gateway.on<NotifyParticipantStatusChangedEvent>(
        NotifyParticipantStatusChangedEvent::EVENT_NOTIFYPARTICIPANTSTATUSCHANGED,
        [&](NotifyParticipantStatusChangedEvent &e) {
            h.log << QStringLiteral("last listener done with ") + e.User()->ClientId();
        });
    h.gateway.invokeClientMethod(QStringLiteral("notifyParticipantStatusChanged"),
                                 {s(R"([{"clientId":"a"},{"clientId":"b"}])")});
    // The entries have to alternate between the two listeners. Had the gateway raised the event
    // for b before finishing the one for a, the two NotifyParticipantStatusChanged entries would
    // stand next to each other.
    EXPECT_EQ(h.log.join(" | "),
              "NotifyParticipantStatusChanged(a,teacher=false) | last listener done with a | "
              "NotifyParticipantStatusChanged(b,teacher=false) | last listener done with b");
}
