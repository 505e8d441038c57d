#include "featureharness.h"

#include "gateway/events/notifynewchatconversationevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewprivatechatmessageevent.h"
#include "gateway/events/notifypublicchatenabled.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vz;
using namespace vz::test;

namespace {

struct ChatHarness : FeatureHarness {
    ChatHarness()
    {
        chat.on<NotifyNewChatMessageEvent>(
            NotifyNewChatMessageEvent::EVENT_NEWPUBLICCHATMESSAGE, [this](auto &e) {
                const MessageDTO &m = e.Message();
                log << QStringLiteral("public(%1,%2,%3,%4)")
                           .arg(text(m.text))
                           .arg(m.messageIndex)
                           .arg(text(m.userFromClientId), text(m.userFromDisplayName));
            });
        chat.on<NotifyNewPrivateChatMessageEvent>(
            NotifyNewPrivateChatMessageEvent::EVENT_NOTIFYNEWPRIVATECHATMESSAGE, [this](auto &e) {
                const ChatConversationDTO &m = e.Message();
                log << QStringLiteral("private(%1,%2,%3,%4)")
                           .arg(m.Id)
                           .arg(text(m.FromClientId), text(m.Text))
                           .arg(m.MessageIndex);
            });
        chat.on<NotifyNewChatConversationEvent>(
            NotifyNewChatConversationEvent::EVENT_NOTIFYNEWCHATCONVERSATION, [this](auto &e) {
                const RealTimePrivateConversationDTO &c = e.Conversation();
                log << QStringLiteral("conversation(%1,%2>%3,self=%4)")
                           .arg(c.Id)
                           .arg(text(c.FromClientId), text(c.ToClientId), flag(c.SelfStarted));
            });
        chat.on<NotifyPublicChatEnabled>(
            NotifyPublicChatEnabled::EVENT_NOTIFYPUBLICCHATENABLED,
            [this](auto &e) { log << QStringLiteral("enabled(%1)").arg(flag(e.Enabled())); });
    }
};

} // namespace

TEST(ChatGateway, TheMessageIndexIsSentOnlyAboveMinusOne)
{
    ChatHarness h;
    h.chat.sendChatMessage(QStringLiteral("hi"), 0);
    h.chat.sendChatMessage(QStringLiteral("hi"), 4);
    h.chat.sendChatMessage(QStringLiteral("hi"), -1);
    h.chat.sendChatMessage(QStringLiteral("hi"));
    h.chat.sendChatMessage(QStringLiteral("hi"), -7);
    h.chat.sendRealTimeMessage(7.9, QStringLiteral("psst"), 0);
    h.chat.sendRealTimeMessage(7.9, QStringLiteral("psst"));
    h.chat.sendRealTimeMessage(-2.5, QStringLiteral("psst"), -1);
    h.chat.sendRealTimeMessage(std::nan(""), QStringLiteral("psst"), 2);
    EXPECT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
              "conversation.sendChatMessage(\"hi\", 0) | "
              "conversation.sendChatMessage(\"hi\", 4) | "
              "conversation.sendChatMessage(\"hi\") | "
              "conversation.sendChatMessage(\"hi\") | "
              "conversation.sendChatMessage(\"hi\") | "
              "conversation.sendRealTimeMessage(7, \"psst\", 0) | "
              "conversation.sendRealTimeMessage(7, \"psst\") | "
              "conversation.sendRealTimeMessage(-2, \"psst\") | "
              "conversation.sendRealTimeMessage(0, \"psst\", 2)");
    for (const auto &call : h.calls())
        EXPECT_FALSE(call.onResult) << call.method.toStdString();
}

TEST(ChatGateway, TheChatSwitchCallsWithoutArguments)
{
    ChatHarness h;
    h.chat.changeChatStatus(true);
    h.chat.changeChatStatus(false);
    EXPECT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
              "conversation.enableChat() | conversation.disableChat()");
}

TEST(ChatGateway, AnswerToOpeningAConversation)
{
    struct Row {
        const char *name;
        amf::Value answer;
        const char *expected;
    };
    const amf::Value object = amf::Value::object({{QStringLiteral("id"), 5},
                                                  {QStringLiteral("fromClientId"), "me"},
                                                  {QStringLiteral("toClientId"), "c2"}});
    const std::vector<Row> rows = {
        {"keyed object", object, "conversation(5,me>c2,self=true)"},
        {"JSON text of an object", amf::Value(R"({"id":"6","toClientId":"c2"})"),
         "conversation(6,->c2,self=true)"},
        {"null", amf::Value::null(), ""},
        {"undefined", amf::Value(), ""},
        {"number", amf::Value(3.0), ""},
        {"text that is not an object", amf::Value("[1,2]"), ""},
        {"malformed text", amf::Value("{\"id\":"), ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ChatHarness h;
        h.chat.startRealTimeConversation(QStringLiteral("c2"));
        ASSERT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
                  "conversation.startRealTimeConversation(\"c2\")");
        ASSERT_TRUE(h.calls().back().onResult);
        h.calls().back().onResult(row.answer);
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}

TEST(ChatGateway, AnAnswerAfterTheGatewayIsGoneIsDropped)
{
    FeatureHarness h;
    auto chat = std::make_unique<ChatGateway>(h.zym);
    int heard = 0;
    chat->addEventListener(NotifyNewChatConversationEvent::EVENT_NOTIFYNEWCHATCONVERSATION,
                           [&](Event &) { ++heard; });
    chat->startRealTimeConversation(QStringLiteral("c2"));
    auto handler = h.calls().back().onResult;
    chat.reset();
    handler(amf::Value::object({{QStringLiteral("id"), 1}}));
    EXPECT_EQ(heard, 0);
    // The gateway gave its receiver slot back when it went.
    EXPECT_EQ(h.zym.chatCallbacks(), nullptr);
}

TEST(ChatGateway, CallbacksBuildTheirRecords)
{
    struct Row {
        const char *callback;
        std::vector<const char *> texts;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"notifyNewPublicChatMessage",
         {R"({"text":"hello","messageIndex":3,"userFromClientId":"c1",)"
          R"("userFromDisplayName":"Ana","extra":1})"},
         "public(hello,3,c1,Ana)"},
        {"notifyNewPublicChatMessage", {R"({"text":5,"messageIndex":3.5})"}, "public(5,0,-,-)"},
        {"notifyNewPublicChatMessage", {R"({"messageIndex":"3"})"}, "public(-,0,-,-)"},
        // JSON null gives a line built without an object; other shapes nothing.
        {"notifyNewPublicChatMessage", {"null"}, "public(-,0,-,-)"},
        {"notifyNewPublicChatMessage", {R"([{"text":"x"}])"}, ""},
        {"notifyNewPublicChatMessage", {"\"hello\""}, ""},
        {"notifyNewPublicChatMessage", {"{\"text\":"}, ""},
        {"notifyNewPublicChatMessage", {}, ""},
        {"notifyNewChatMessage",
         {R"({"id":"12","fromClientId":"c1","text":"psst","messageIndex":2})"},
         "private(12,c1,psst,2)"},
        {"notifyNewChatMessage", {R"({"text":"psst"})"}, "private(nan,-,psst,0)"},
        {"notifyNewChatMessage", {"null"}, ""},
        {"notifyNewChatMessage", {"42"}, ""},
        {"notifyNewChatConversation",
         {R"({"id":4,"fromClientId":"c1","fromUserName":"Ana","toClientId":"c2",)"
          R"("toUserName":"Ben"})"},
         "conversation(4,c1>c2,self=false)"},
        {"notifyNewChatConversation", {"null"}, ""},
        {"notifyNewChatConversation", {"[]"}, ""},
        {"notifyPublicChatEnabledCommand", {"false"}, "enabled(true)"},
        {"notifyPublicChatEnabledCommand", {}, "enabled(true)"},
        {"notifyPublicChatDisabledCommand", {"true"}, "enabled(false)"},
        {"notifyPublicChatDisabledCommand", {"{oops"}, "enabled(false)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.callback) + " " + (row.texts.empty() ? "" : row.texts[0]));
        ChatHarness h;
        amf::List args;
        for (const char *t : row.texts)
            args.emplace_back(QString::fromUtf8(t));
        ASSERT_TRUE(h.zym.invokeClientMethod(QString::fromLatin1(row.callback), args));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}
