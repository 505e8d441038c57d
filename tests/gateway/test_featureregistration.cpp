#include "featureharness.h"

#include "gateway/events/notifydocumentdeletedevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewwhiteboardselectedevent.h"
#include "gateway/events/notifystopdesktopsharingevent.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

// The process-wide gateway hands a callback that arrives before a feature's
// first use to the process-wide feature gateway, which it makes then.
TEST(FeatureRegistration, TheProcessWideGatewayFindsTheFeatureGatewaysItself)
{
    ZymGateway &zym = ZymGateway::Instance();
    struct Row {
        const char *callback;
        const char *text;
        EventDispatcher &(*feature)();
        QString type;
        std::function<void *()> receiver;
    };
    const std::vector<Row> rows = {
        {"notifyNewPublicChatMessage", R"({"text":"early"})",
         []() -> EventDispatcher & { return ChatGateway::Instance(); },
         NotifyNewChatMessageEvent::EVENT_NEWPUBLICCHATMESSAGE,
         [&] { return static_cast<void *>(zym.chatCallbacks()); }},
        {"notifyDocumentDeleted", "\"a.pdf\"",
         []() -> EventDispatcher & { return DocumentsGateway::Instance(); },
         NotifyDocumentDeletedEvent::EVENT_NOTIFYDOCUMENTDELETED,
         [&] { return static_cast<void *>(zym.documentsCallbacks()); }},
        {"notifyNewWhiteboardSelected", "\"_whiteboard\"",
         []() -> EventDispatcher & { return WhiteboardGateway::Instance(); },
         NotifyNewWhiteboardSelectedEvent::EVENT_NOTIFYNEWWHITEBOARDSELECTED,
         [&] { return static_cast<void *>(zym.whiteboardCallbacks()); }},
        {"stopDesktopSharing", "null",
         []() -> EventDispatcher & { return StreamingGateway::Instance(); },
         NotifyStopDesktopSharingEvent::EVENT_NOTIFYSTOPDESKTOPSHARING,
         [&] { return static_cast<void *>(zym.streamingCallbacks()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.callback);
        // No feature gateway has been asked for yet.
        EXPECT_EQ(row.receiver(), nullptr);
        ASSERT_TRUE(zym.invokeClientMethod(QString::fromLatin1(row.callback),
                                           {QString::fromUtf8(row.text)}));
        ASSERT_NE(row.receiver(), nullptr);
        EventDispatcher &feature = row.feature();
        int heard = 0;
        const ListenerId id = feature.addEventListener(row.type, [&](Event &) { ++heard; });
        zym.invokeClientMethod(QString::fromLatin1(row.callback), {QString::fromUtf8(row.text)});
        EXPECT_EQ(heard, 1);
        feature.removeEventListener(id);
    }
    // The streaming receiver is the streaming gateway itself.
    EXPECT_EQ(zym.streamingCallbacks(), &StreamingGateway::Instance());
    EXPECT_EQ(zym.chatCallbacks(), &ChatGateway::Instance());
}

TEST(FeatureRegistration, AGatewayOfItsOwnRegistersWithItsMainGateway)
{
    FeatureHarness h;
    EXPECT_EQ(h.zym.chatCallbacks(), &h.chat);
    EXPECT_EQ(h.zym.documentsCallbacks(), &h.documents);
    EXPECT_EQ(h.zym.whiteboardCallbacks(), &h.whiteboard);
    EXPECT_EQ(h.zym.streamingCallbacks(), &h.streaming);
    // A gateway that is not the process-wide one makes nothing by itself.
    ZymGateway other;
    EXPECT_EQ(other.chatReceiver(), nullptr);
    EXPECT_EQ(other.streamingReceiver(), nullptr);
}
