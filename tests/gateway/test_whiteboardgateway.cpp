#include "featureharness.h"

#include "gateway/entities/jsontext.h"
#include "gateway/entities/videodto.h"
#include "gateway/events/notifydocumentpagechangedevent.h"
#include "gateway/events/notifynewdocumentinwhiteboardevent.h"
#include "gateway/events/notifynewwhiteboardselectedevent.h"
#include "gateway/events/notifyvideoloadedevent.h"
#include "gateway/events/notifyvideomutedevent.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "gateway/events/notifyvideounloadedevent.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

struct WhiteboardHarness : FeatureHarness {
    WhiteboardHarness()
    {
        whiteboard.on<SendVarsToWhiteboardEvent>(
            SendVarsToWhiteboardEvent::EVENT_SENDVARSTOWHITEBOARD, [this](auto &e) {
                const WhiteboardCommand &c = e.Command();
                log << QStringLiteral("command(%1,%2,%3)")
                           .arg(c.SendDate.isValid()
                                    ? QString::number(c.SendDate.toMSecsSinceEpoch())
                                    : QStringLiteral("nodate"),
                                text(c.Action), json(c.Parameters));
            });
        whiteboard.on<NotifyWhiteboardStatusEvent>(
            NotifyWhiteboardStatusEvent::EVENT_NOTIFYWHITEBOARDSTATUS, [this](auto &e) {
                QStringList boards;
                for (const WhiteboardStatusDTO &b : e.WhiteboardsContent())
                    boards << text(b.Id) + QLatin1Char('=') +
                                  (b.Commands ? json(*b.Commands) : QStringLiteral("nocommands"));
                log << QStringLiteral("status(%1;%2)")
                           .arg(text(e.CurrentWhiteboardId()), boards.join(QLatin1Char(';')));
            });
        whiteboard.on<NotifyNewWhiteboardSelectedEvent>(
            NotifyNewWhiteboardSelectedEvent::EVENT_NOTIFYNEWWHITEBOARDSELECTED,
            [this](auto &e) { log << QStringLiteral("selected(") + text(e.WhiteboardId()) + ')'; });
        whiteboard.on<NotifyNewDocumentInWhiteboardEvent>(
            NotifyNewDocumentInWhiteboardEvent::EVENT_NOTIFYNEWDOCUMENTINWHITEBOARD,
            [this](auto &e) {
                log << QStringLiteral("document(%1,%2)")
                           .arg(text(e.DocumentKey()), text(e.WhiteboardId()));
            });
        whiteboard.on<NotifyDocumentPageChangedEvent>(
            NotifyDocumentPageChangedEvent::EVENT_NOTIFYDOCUMENTPAGECHANGED,
            [this](auto &e) { log << QStringLiteral("page(%1)").arg(e.PageNumber()); });
        whiteboard.on<NotifyVideoLoadedEvent>(
            NotifyVideoLoadedEvent::EVENT_NOTIFYVIDEOLOADED, [this](auto &e) {
                log << QStringLiteral("loaded(%1,kind=%2)")
                           .arg(json(e.Variables()), VideoDTO(e.Variables()).documentType);
            });
        whiteboard.addEventListener(NotifyVideoUnloadedEvent::EVENT_NOTIFYVIDEOUNLOADED,
                                    [this](Event &) { log << QStringLiteral("unloaded"); });
        auto video = [this](const char *name) {
            return [this, name](auto &e) {
                log << QStringLiteral("%1(%2,%3)")
                           .arg(QLatin1StringView(name))
                           .arg(e.TrackValue())
                           .arg(text(e.WhiteboardID()));
            };
        };
        whiteboard.on<NotifyVideoPlayedEvent>(NotifyVideoPlayedEvent::EVENT_NOTIFYVIDEOPLAYED,
                                              video("played"));
        whiteboard.on<NotifyVideoPausedEvent>(NotifyVideoPausedEvent::EVENT_NOTIFYVIDEOPAUSED,
                                              video("paused"));
        whiteboard.on<NotifyVideoTrackedEvent>(NotifyVideoTrackedEvent::EVENT_NOTIFYVIDEOTRACKED,
                                               video("tracked"));
        whiteboard.on<NotifyVideoMutedEvent>(
            NotifyVideoMutedEvent::EVENT_NOTIFYVIDEOMUTED, [this](auto &e) {
                log << QStringLiteral("muted(%1,%2)").arg(flag(e.Muted()), text(e.WhiteboardID()));
            });
    }
};

} // namespace

TEST(WhiteboardGateway, RemoteCalls)
{
    WhiteboardHarness h;
    h.whiteboard.loadVideo(QStringLiteral("clip.mp4"), 0);
    h.whiteboard.playVideo(12.5, QStringLiteral("_whiteboard"));
    h.whiteboard.pauseVideo(13, QStringLiteral("_whiteboard"));
    h.whiteboard.trackVideo(40, QStringLiteral("_whiteboard_two"));
    h.whiteboard.muteVideo(true, QStringLiteral("_whiteboard"));
    h.whiteboard.updateVideoTime(41, QStringLiteral("_whiteboard"));
    h.whiteboard.changeWhiteboard(QStringLiteral("_whiteboard_three"));
    EXPECT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
              "whiteboard.loadVideo(\"clip.mp4\", 0) | "
              "whiteboard.playVideo(12.5, \"_whiteboard\") | "
              "whiteboard.pauseVideo(13, \"_whiteboard\") | "
              "whiteboard.trackVideo(40, \"_whiteboard_two\") | "
              "whiteboard.muteVideo(true, \"_whiteboard\") | "
              "whiteboard.updateCurrentVideoTime(41, \"_whiteboard\") | "
              "whiteboard.changeCurrentWhiteboard(\"_whiteboard_three\")");
}

TEST(WhiteboardGateway, TheSentEnvelopeHasFourElementsWithADate)
{
    WhiteboardHarness h;
    h.time.advance(250);
    const amf::Value parameters = amf::Value::strictArray(
        {"paint", amf::Value::strictArray({amf::Value::strictArray({1, 2})})});
    h.whiteboard.sendCommandToWhiteboard(QStringLiteral("draw"), parameters);
    h.whiteboard.sendCommandToWhiteboard(QStringLiteral("clear"));
    h.whiteboard.sendCommandToWhiteboard(QStringLiteral("clearStrokes"), amf::Value::null());
    ASSERT_EQ(h.calls().size(), 3u);
    for (const auto &call : h.calls()) {
        EXPECT_EQ(call.method, "whiteboard.sendVars");
        ASSERT_EQ(call.args.size(), 1u);
        const amf::Value &envelope = call.args[0];
        ASSERT_TRUE(envelope.isStrictArray());
        ASSERT_EQ(envelope.size(), 4);
        EXPECT_EQ(envelope.at(0).toString(), "whiteboard");
        ASSERT_TRUE(envelope.at(1).isDate());
        EXPECT_EQ(envelope.at(1).dateMs(), 1'700'000'000'250.0);
        EXPECT_FALSE(call.onResult);
    }
    EXPECT_EQ(h.calls()[0].args[0].at(2).toString(), "draw");
    // The caller's parameters go out as they are.
    EXPECT_EQ(h.calls()[0].args[0].at(3), parameters);
    EXPECT_TRUE(h.calls()[1].args[0].at(3).isUndefined());
    EXPECT_TRUE(h.calls()[2].args[0].at(3).isNull());
}

TEST(WhiteboardGateway, LiveCommandsAreNormalised)
{
    struct Row {
        const char *name;
        const char *text;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"keys in numeric order", R"(["whiteboard",5,"x",{"2":"c","0":"a","10":"k","1":"b"}])",
         R"(command(5,x,["a","b","c","k"]))"},
        {"clear without parameters", R"(["whiteboard",5,"clear",null])", "command(5,clear,[])"},
        {"clearStrokes, element 3 missing", R"(["whiteboard",5,"clearStrokes"])",
         "command(5,clearStrokes,[])"},
        {"freehand stroke: segments and each segment",
         R"(["whiteboard","2023-11-14T22:13:20Z","draw",)"
         R"({"0":"paint","1":{"1":{"1":4,"0":3},"0":[1,2]},"2":{"0":"deep"}}])",
         R"(command(1700000000000,draw,["paint",[[1,2],[3,4]],{"0":"deep"}]))"},
        {"another stroke type keeps its nesting",
         R"(["whiteboard",5,"draw",{"0":"line","1":{"0":1}}])",
         R"(command(5,draw,["line",{"0":1}]))"},
        {"another action keeps its nesting",
         R"(["whiteboard",5,"paint",{"0":"paint","1":{"0":1}}])",
         R"(command(5,paint,["paint",{"0":1}]))"},
        {"a date that is no date", R"(["whiteboard",{},"x",[]])", "command(nodate,x,[])"},
        // Wrong shapes raise nothing.
        {"no action", R"(["whiteboard",5])", ""},
        {"action not a text", R"(["whiteboard",5,7,[]])", ""},
        {"keyed object instead of a list", R"({"0":"whiteboard","1":5,"2":"x","3":[]})", ""},
        {"malformed", R"(["whiteboard",5,"x",)", ""},
        {"empty", "[]", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WhiteboardHarness h;
        ASSERT_TRUE(h.invoke("sendVarsToWhiteboard", {row.text}));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}

TEST(WhiteboardGateway, ConvertingAnEnvelopeChangesItInPlace)
{
    QJsonArray envelope = JsonText::parse(QStringLiteral(R"(["whiteboard",1,"draw",)"
                                                         R"({"1":{"0":{"1":"y","0":"x"}},)"
                                                         R"("0":"paint"}])"))
                              ->toArray();
    QJsonArray &same = WhiteboardGateway::convertWhiteboardCommandReceived(envelope);
    EXPECT_EQ(&same, &envelope);
    EXPECT_EQ(json(envelope).toStdString(), R"(["whiteboard",1,"draw",["paint",[["x","y"]]]])");
}

TEST(WhiteboardGateway, StatusNormalisesEveryStoredCommand)
{
    struct Row {
        const char *name;
        const char *text;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"two boards",
         R"({"currentWhiteboardId":"_whiteboard_two","whiteboardsContent":[)"
         R"({"id":"_whiteboard","commands":[["whiteboard",1,"draw",{"1":{"0":{"1":2,"0":1}},)"
         R"("0":"paint"}],["whiteboard",2,"clear",null]]},)"
         R"({"id":"_whiteboard_two"}]})",
         R"(status(_whiteboard_two;_whiteboard=[["whiteboard",1,"draw",["paint",[[1,2]]]],)"
         R"(["whiteboard",2,"clear",[]]];_whiteboard_two=nocommands))"},
        {"no content", R"({"currentWhiteboardId":"_whiteboard"})", "status(_whiteboard;)"},
        {"content not a list", R"({"currentWhiteboardId":7,"whiteboardsContent":{"0":{}}})",
         "status(-;)"},
        {"null", "null", ""},
        {"a list", "[]", ""},
        {"malformed", "{", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WhiteboardHarness h;
        ASSERT_TRUE(h.invoke("notifyWhiteboardsStatus", {row.text}));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
    WhiteboardHarness h;
    ASSERT_TRUE(h.zym.invokeClientMethod(QStringLiteral("notifyWhiteboardsStatus"), {}));
    EXPECT_TRUE(h.log.isEmpty());
}

TEST(WhiteboardGateway, BareValuesAndVideoNotices)
{
    struct Row {
        const char *callback;
        std::vector<const char *> texts;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"notifyNewWhiteboardSelected", {"\"_whiteboard_four\""}, "selected(_whiteboard_four)"},
        {"notifyNewWhiteboardSelected", {"4"}, "selected(-)"},
        {"notifyNewDocumentInWhiteboard",
         {"\"a.pdf\"", "\"_whiteboard\""},
         "document(a.pdf,_whiteboard)"},
        {"notifyNewDocumentInWhiteboard", {"\"a.pdf\""}, "document(a.pdf,-)"},
        {"notifyNewDocumentInWhiteboard", {"[\"a.pdf\"]", "1"}, "document(-,-)"},
        {"notifyDocumentPageChanged", {"3"}, "page(3)"},
        {"notifyDocumentPageChanged", {"\"3\""}, "page(0)"},
        {"notifyDocumentPageChanged", {"2.5"}, "page(0)"},
        {"notifyDocumentPageChanged", {"4294967296"}, "page(0)"},
        {"notifyVideoLoaded",
         {R"(["https://v/talk.mp3",12,"talk.mp3"])"},
         R"(loaded({"currentTime":12,"key":"talk.mp3","mutted":false,"playing":false,)"
         R"("url":"https://v/talk.mp3"},kind=audio))"},
        {"notifyVideoLoaded",
         {R"(["https://v/talk.MP3","x",null,"extra"])"},
         R"(loaded({"currentTime":"x","key":null,"mutted":false,"playing":false,)"
         R"("url":"https://v/talk.MP3"},kind=video))"},
        {"notifyVideoLoaded",
         {R"(["https://v/talk.mp3?t=1",0,"k"])"},
         R"(loaded({"currentTime":0,"key":"k","mutted":false,"playing":false,)"
         R"("url":"https://v/talk.mp3?t=1"},kind=video))"},
        {"notifyVideoLoaded", {R"(["https://v/a.mp4",0])"}, ""},
        {"notifyVideoLoaded", {R"({"url":"https://v/a.mp4"})"}, ""},
        {"notifyVideoLoaded", {}, ""},
        {"notifyVideoUnloaded", {"\"_whiteboard\""}, "unloaded"},
        {"notifyVideoUnloaded", {}, "unloaded"},
        {"notifyVideoPlayed", {"12.5", "\"_whiteboard\""}, "played(12.5,_whiteboard)"},
        {"notifyVideoPlayed", {"\"12.5\""}, "played(0,-)"},
        {"notifyVideoPaused", {"3", "\"_whiteboard_two\""}, "paused(3,_whiteboard_two)"},
        {"notifyVideoPaused", {"{", "7"}, "paused(0,-)"},
        {"notifyVideoTracked", {"40", "\"_whiteboard\""}, "tracked(40,_whiteboard)"},
        {"notifyVideoTracked", {}, "tracked(0,-)"},
        {"notifyVideoMuted", {"true", "\"_whiteboard\""}, "muted(true,_whiteboard)"},
        {"notifyVideoMuted", {"\"true\"", "\"_whiteboard\""}, "muted(false,_whiteboard)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.callback) + " " + (row.texts.empty() ? "" : row.texts[0]));
        WhiteboardHarness h;
        amf::List args;
        for (const char *t : row.texts)
            args.emplace_back(QString::fromUtf8(t));
        ASSERT_TRUE(h.zym.invokeClientMethod(QString::fromLatin1(row.callback), args));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}
