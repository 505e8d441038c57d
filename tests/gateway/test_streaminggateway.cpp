#include "featureharness.h"

#include "gateway/events/gatewayevent.h"
#include "gateway/events/newbroadcaststartedevent.h"
#include "gateway/events/notifyclosedesktopsharingevent.h"
#include "gateway/events/notifyflashpermissionschangedevent.h"
#include "gateway/events/notifynewstreaminroom.h"
#include "gateway/events/notifynewstreamlistinroom.h"
#include "gateway/events/notifypreparedesktopsharing.h"
#include "gateway/events/notifystopdesktopsharingevent.h"
#include "gateway/events/notifystreamlistremovedfromroom.h"
#include "gateway/events/notifystreampublishdeniedevent.h"
#include "gateway/events/notifystreamremovedfromroom.h"
#include "gateway/events/stopstreamevent.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

QString stream(const StreamInfo &s)
{
    return text(s.StreamPublishedName) + QLatin1Char('/') + flag(s.HasVideo) + QLatin1Char('/') +
           flag(s.HasAudio) + QLatin1Char('/') + QString::number(s.StartTime);
}

QString streams(const QList<StreamInfo> &list)
{
    QStringList out;
    for (const StreamInfo &s : list)
        out << stream(s);
    return out.join(QLatin1Char(';'));
}

// The description's nine keys and values, in order, as "key=value".
QString description(const amf::Value &d)
{
    QStringList out;
    for (const auto &[key, value] : d.members())
        out << key + QLatin1Char('=') + value.debugString();
    return out.join(QLatin1Char(' '));
}

struct StreamingHarness : FeatureHarness {
    StreamingHarness()
    {
        auto one = [this](const char *name) {
            return [this, name](auto &e) {
                log << QLatin1StringView(name) + QLatin1Char('(') + stream(e.Stream()) + ')';
            };
        };
        auto many = [this](const char *name) {
            return [this, name](auto &e) {
                log << QLatin1StringView(name) + QLatin1Char('[') + streams(e.StreamsList()) + ']';
            };
        };
        streaming.on<NotifyNewStreamInRoom>(NotifyNewStreamInRoom::EVENT_NOTIFYNEWSTREAMINROOM,
                                            one("new"));
        streaming.on<NotifyStreamRemovedFromRoom>(
            NotifyStreamRemovedFromRoom::EVENT_NOTIFYSTREAMREMOVEDFROMROOM, one("removed"));
        streaming.on<NotifyStreamPublishDeniedEvent>(
            NotifyStreamPublishDeniedEvent::EVENT_NOTIFYSTREAMPUBLISHDENIED, one("denied"));
        streaming.on<NotifyNewStreamListInRoom>(
            NotifyNewStreamListInRoom::EVENT_NOTIFYNEWSTREAMLISTINROOM, many("newList"));
        streaming.on<NotifyStreamListRemovedFromRoom>(
            NotifyStreamListRemovedFromRoom::EVENT_NOTIFYSTREAMLISTREMOVEDFROMROOM,
            many("removedList"));
        for (const QString &type :
             {StopStreamEvent::EVENT_STOPAUDIO, StopStreamEvent::EVENT_STOPVIDEO,
              StopStreamEvent::EVENT_STOPAUDIOANDVIDEO}) {
            streaming.on<StopStreamEvent>(type, [this](StopStreamEvent &e) {
                log << e.type() + QLatin1Char('(') + text(e.StreamName()) + QLatin1Char(',') +
                           flag(e.Stopped()) + QLatin1Char(',') +
                           (e.Stream() ? stream(*e.Stream()) : QStringLiteral("nostream")) + ')';
            });
        }
        for (const QString &type : {NotifyPrepareDesktopSharing::EVENT_NOTIFYPREPAREDESKTOPSHARING,
                                    NotifyStopDesktopSharingEvent::EVENT_NOTIFYSTOPDESKTOPSHARING,
                                    NotifyCloseDesktopSharingEvent::EVENT_NOTIFYCLOSEDESKTOPSHARING,
                                    QStringLiteral("notifyCorruptedStream"),
                                    NewBroadcastStartedEvent::EVENT_NEWBROADCASTSTARTED}) {
            streaming.addEventListener(type, [this](Event &e) {
                EXPECT_NE(dynamic_cast<GatewayEvent *>(&e), nullptr);
                log << e.type();
            });
        }
        streaming.on<NotifyFlashPermissionsChangedEvent>(
            NotifyFlashPermissionsChangedEvent::EVENT_NOTIFYFLASHPERMISSIONSCHANGEDEVENT,
            [this](auto &e) {
                log << QStringLiteral("permissions(") + flag(e.FlashPermissions()) + ')';
            });
    }
};

const char *const kBefore =
    "streamId=null hasVideo=false hasAudio=false videoMuted=false audioMuted=false "
    "startTime=null cameraBandwidthKbps=nan micBandwidthKbps=nan muted=true";

} // namespace

TEST(StreamingGateway, TheOwnStreamDescriptionBeforeAndAfterTheSetters)
{
    StreamingHarness h;
    EXPECT_EQ(description(h.streaming.ownStreamDescription()).toStdString(), kBefore);

    // What the streaming feature stores when it is built and when it publishes.
    h.streaming.setCameraBandwidthKbps(97.6);
    h.streaming.setMicBandwidthKbps(22);
    h.streaming.setMicrophoneFlashPermissionGiven(true);
    EXPECT_EQ(description(h.streaming.ownStreamDescription()).toStdString(),
              "streamId=null hasVideo=false hasAudio=false videoMuted=false audioMuted=false "
              "startTime=null cameraBandwidthKbps=97.599999999999994 micBandwidthKbps=22 "
              "muted=false");
    h.streaming.setCameraFlashPermissionGiven(true);
    h.streaming.setStreamName(QStringLiteral("bc-17"));
    h.streaming.setStartTime(QStringLiteral("1700000012345"));
    h.streaming.setHasVideo(true);
    h.streaming.setHasAudio(true);
    h.streaming.setVideoMutted(true);
    h.streaming.setAudioMutted(false);
    EXPECT_EQ(description(h.streaming.ownStreamDescription()).toStdString(),
              "streamId=\"bc-17\" hasVideo=true hasAudio=true videoMuted=true audioMuted=false "
              "startTime=\"1700000012345\" cameraBandwidthKbps=97.599999999999994 "
              "micBandwidthKbps=22 muted=false");
    h.streaming.setMicrophoneFlashPermissionGiven(false);
    EXPECT_TRUE(h.streaming.hasMicOrCamFlashPermissions());
    h.streaming.setCameraFlashPermissionGiven(false);
    EXPECT_FALSE(h.streaming.hasMicOrCamFlashPermissions());
    EXPECT_TRUE(h.streaming.ownStreamDescription().get(QStringLiteral("muted")).toBool());
    // Every permission setter raises the value it stored, changed or not.
    EXPECT_EQ(h.log.join(' ').toStdString(),
              "permissions(true) permissions(true) permissions(false) permissions(false)");
}

TEST(StreamingGateway, TheRoomCleanUpForgetsTheBroadcastButNotTheDevices)
{
    StreamingHarness h;
    h.streaming.setCameraBandwidthKbps(97.6);
    h.streaming.setMicBandwidthKbps(22);
    h.streaming.setCameraFlashPermissionGiven(true);
    h.streaming.setStreamName(QStringLiteral("bc-17"));
    h.streaming.setStartTime(QStringLiteral("1700000012345"));
    h.streaming.setHasVideo(true);
    h.streaming.setHasAudio(true);
    h.streaming.setVideoMutted(true);
    h.streaming.setAudioMutted(true);
    h.streaming.resetBroadcast();
    EXPECT_EQ(description(h.streaming.ownStreamDescription()).toStdString(),
              "streamId=null hasVideo=false hasAudio=false videoMuted=false audioMuted=false "
              "startTime=null cameraBandwidthKbps=97.599999999999994 micBandwidthKbps=22 "
              "muted=false");
    // The mute calls no longer name the last room's stream.
    h.streaming.notifyStreamAudioMuted();
    EXPECT_EQ(h.callTexts().join(' ').toStdString(), "conference.notifyStreamAudioMuted(null)");
}

TEST(StreamingGateway, TheServerGetsTheDescriptionAsTheAnswerToItsRequest)
{
    StreamingHarness h;
    h.streaming.setStreamName(QStringLiteral("bc-1"));
    QString seenWhenRaised;
    h.streaming.addEventListener(NewBroadcastStartedEvent::EVENT_NEWBROADCASTSTARTED, [&](Event &) {
        // The answer is made before the event; a listener that
        // changes the description does not change it.
        seenWhenRaised = QStringLiteral("raised");
        h.streaming.setStreamName(QStringLiteral("changed"));
    });
    const auto answer = h.invoke("getUserStreamInfo", {"\"ignored\""});
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->isObject());
    QStringList keys;
    for (const auto &[key, value] : answer->members())
        keys << key;
    EXPECT_EQ(keys.join(',').toStdString(),
              "streamId,hasVideo,hasAudio,videoMuted,audioMuted,startTime,cameraBandwidthKbps,"
              "micBandwidthKbps,muted");
    EXPECT_EQ(answer->get(QStringLiteral("streamId")).toString(), "bc-1");
    EXPECT_EQ(seenWhenRaised, "raised");
    EXPECT_EQ(h.log.join(' ').toStdString(), "newBroadcastStarted");
    // Also without an argument.
    h.log.clear();
    const auto again = h.zym.invokeClientMethod(QStringLiteral("getUserStreamInfo"), {});
    ASSERT_TRUE(again && again->isObject());
    EXPECT_EQ(again->get(QStringLiteral("streamId")).toString(), "changed");
    EXPECT_EQ(h.log.join(' ').toStdString(), "newBroadcastStarted");
}

TEST(StreamingGateway, RemoteCalls)
{
    StreamingHarness h;
    h.streaming.notifyStreamVideoMuted(); // none before the first broadcast
    h.streaming.setStreamName(QStringLiteral("bc-9"));
    h.streaming.notifyStreamVideoMuted();
    h.streaming.notifyStreamVideoUnmuted();
    h.streaming.notifyStreamAudioMuted();
    h.streaming.notifyStreamAudioUnmuted();
    h.streaming.notifyRaiseHand(QStringLiteral("me"), true);
    h.streaming.notifyLowerUserHand(QStringLiteral("c2"), QStringLiteral("me"), false);
    h.streaming.notifyPrepareDesktopSharing();
    h.streaming.notifyFlashPermissionGiven(1);
    EXPECT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
              "conference.notifyStreamVideoMuted(null) | "
              "conference.notifyStreamVideoMuted(\"bc-9\") | "
              "conference.notifyStreamVideoUnmuted(\"bc-9\") | "
              "conference.notifyStreamAudioMuted(\"bc-9\") | "
              "conference.notifyStreamAudioUnmuted(\"bc-9\") | "
              "conference.raiseHand(\"me\", true) | "
              "conference.lowerUserHand(\"c2\", \"me\", false) | "
              "conference.notifyPrepareDesktopSharing() | "
              "conference.notifyVideoFlashPermissionGiven(1, \"bc-9\")");
    for (const auto &call : h.calls())
        EXPECT_FALSE(call.onResult) << call.method.toStdString();
}

TEST(StreamingGateway, StreamCallbacks)
{
    struct Row {
        const char *callback;
        std::vector<const char *> texts;
        const char *expected;
    };
    const char *const kStream =
        R"({"streamPublishedName":"p1","hasVideo":true,"hasAudio":"true","startTime":12})";
    const std::string list = std::string("[") + kStream + "]";
    const std::vector<Row> rows = {
        {"notifyNewStreamInRoom", {list.c_str()}, "new(p1/true/false/12)"},
        {"notifyNewStreamInRoom",
         {R"([{"streamPublishedName":"p1","startTime":2.5},{"streamPublishedName":"p2"}])"},
         "new(p1/false/false/0)"},
        {"notifyNewStreamInRoom", {R"([{"startTime":4294967296}])"}, "new(-/false/false/0)"},
        {"notifyNewStreamInRoom", {"[]"}, ""},
        {"notifyNewStreamInRoom", {kStream}, ""},
        {"notifyNewStreamInRoom", {"[\"p1\"]"}, ""},
        {"notifyNewStreamInRoom", {}, ""},
        {"notifyStreamRemovedFromRoom", {list.c_str()}, "removed(p1/true/false/12)"},
        {"notifyStreamRemovedFromRoom", {"[null]"}, ""},
        {"notifyNewStreamListInRoom",
         {R"([{"streamPublishedName":"a"},7,{"streamPublishedName":"b"}])"},
         "newList[a/false/false/0;b/false/false/0]"},
        {"notifyNewStreamListInRoom", {"[]"}, "newList[]"},
        {"notifyNewStreamListInRoom", {}, "newList[]"},
        {"notifyNewStreamListInRoom", {R"({"0":{"streamPublishedName":"a"}})"}, ""},
        {"notifyStreamListRemovedFromRoom",
         {R"([{"streamPublishedName":"a"}])"},
         "removedList[a/false/false/0]"},
        {"notifyStreamListRemovedFromRoom", {}, "removedList[]"},
        {"notifyStreamListRemovedFromRoom", {"[{"}, ""},
        {"streamPublishDenied", {kStream}, "denied(p1/true/false/12)"},
        {"streamPublishDenied", {"[1]"}, "denied(-/false/false/0)"},
        {"streamPublishDenied", {}, "denied(-/false/false/0)"},
        {"streamVideoMuted", {R"({"streamPublishedName":"p1"})"}, "stopVideo(p1,true,nostream)"},
        {"streamVideoUnmuted", {R"({"streamPublishedName":"p1"})"}, "stopVideo(p1,false,nostream)"},
        {"streamVideoMuted", {R"([{"streamPublishedName":"p1"}])"}, ""},
        {"streamVideoUnmuted", {}, ""},
        {"streamAudioMuted", {list.c_str()}, "stopAudio(p1,true,p1/true/false/12)"},
        {"streamAudioUnmuted", {list.c_str()}, "stopAudio(p1,false,p1/true/false/12)"},
        {"streamAudioMuted", {kStream}, ""},
        {"streamAudioUnmuted", {"[]"}, ""},
        {"stopDesktopSharing", {"\"c1\""}, "notifyStopDesktopSharing"},
        {"stopDesktopSharing", {}, "notifyStopDesktopSharing"},
        {"closeDesktopSharing", {"{"}, "notifyCloseDesktopSharing"},
        {"prepareDesktopSharing", {"\"x\""}, "notifyPrepareDesktopSharing"},
        {"notifyCorruptedStream", {"\"p1\""}, "notifyCorruptedStream"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.callback) + " " + (row.texts.empty() ? "" : row.texts[0]));
        StreamingHarness h;
        amf::List args;
        for (const char *t : row.texts)
            args.emplace_back(QString::fromUtf8(t));
        ASSERT_TRUE(h.zym.invokeClientMethod(QString::fromLatin1(row.callback), args));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}
