#include "gateway/entities/chatconversationdto.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/jsontext.h"
#include "gateway/entities/messagedto.h"
#include "gateway/entities/realtimeprivateconversationdto.h"

#include "fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace vz;
using vz::test::gatewayFixture;

namespace {

QJsonValue json(const char *text)
{
    return JsonText::parse(QByteArray(text)).value_or(QJsonValue(QJsonValue::Undefined));
}

} // namespace

TEST(MessageDTO, MixedRules)
{
    const MessageDTO line(json("{\"text\":\"hello\",\"messageIndex\":4,"
                               "\"userFromClientId\":42,\"userFromDisplayName\":\"Zor Deru\"}"));
    EXPECT_EQ(line.text, "hello");
    EXPECT_EQ(line.messageIndex, 4);
    EXPECT_EQ(line.userFromClientId, "42"); // converting
    EXPECT_EQ(line.userFromDisplayName, "Zor Deru");

    for (const char *index : {"3.5", "\"3\"", "null", "true", "1e300"}) {
        SCOPED_TRACE(index);
        const QByteArray text = QByteArray("{\"messageIndex\":") + index + "}";
        EXPECT_EQ(MessageDTO(json(text.constData())).messageIndex, 0);
    }

    for (const MessageDTO &none : {MessageDTO(), MessageDTO(QJsonValue())}) {
        EXPECT_TRUE(none.text.isNull());
        EXPECT_TRUE(none.userFromClientId.isNull());
        EXPECT_EQ(none.messageIndex, 0);
    }
}

TEST(PrivateChatRecords, MissingAndWrongKinds)
{
    const ChatConversationDTO line(json("{\"id\":\"7\",\"fromClientId\":\"c-2\",\"text\":5}"));
    EXPECT_EQ(line.Id, 7.0);
    EXPECT_EQ(line.FromClientId, "c-2");
    EXPECT_EQ(line.Text, "5");
    EXPECT_EQ(line.MessageIndex, 0);
    EXPECT_TRUE(std::isnan(ChatConversationDTO(json("{}")).Id));
    EXPECT_EQ(ChatConversationDTO(json("{\"messageIndex\":2}")).MessageIndex, 2);
    // The index alone is read strictly: a text, a flag or a fraction is no index.
    for (const char *strict :
         {"{\"messageIndex\":\"2\"}", "{\"messageIndex\":true}", "{\"messageIndex\":2.5}"})
        EXPECT_EQ(ChatConversationDTO(json(strict)).MessageIndex, 0) << strict;

    const RealTimePrivateConversationDTO conversation(
        json("{\"id\":7.9,\"fromClientId\":\"c-1\",\"fromUserName\":\"Ana Velo\","
             "\"toClientId\":\"c-2\",\"toUserName\":\"Zor Deru\",\"selfStarted\":true}"));
    EXPECT_EQ(conversation.Id, 7.9);
    EXPECT_EQ(conversation.ToUserName, "Zor Deru");
    EXPECT_FALSE(conversation.SelfStarted); // never read from the server
}

TEST(DocumentDTO, KindFromTheKeyExtension)
{
    struct Row {
        const char *key;
        const char *kind;
    };
    const Row rows[] = {
        {"report.PDF", "pdf"},
        {"inst/ev/clip.Mp4", "video"},
        {"font.ttf", "image"},
        {"scan.TIFF", "image"},
        {"photo.jpeg", "image"},
        {"layers.pcds", "image"},
        {"scan.tif", "unknown"},
        {"backup.tar.gz", "unknown"},
        {".", "unknown"},
        {"name.", "unknown"},
        {"", "unknown"},
        {"zip", "zip"},
        {"ZIP", "zip"},
        {"noextension", "unknown"},
        {"a.b.xlsx", "spreadsheet"},
        {"letter.odt", "document"},
        {"deck.pptx", "presentation"},
        {"notes.txt", "text"},
        {"song.mp3", "audio"},
        {"song.mp3 ", "unknown"},
        {"movie.wmv", "video"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(DocumentDTO::documentTypeOf(QString::fromUtf8(row.key)), row.kind);
        const QJsonObject source{{"key", QString::fromUtf8(row.key)}};
        EXPECT_EQ(DocumentDTO(source).DocumentType, row.kind);
    }
    EXPECT_EQ(DocumentDTO(json("{}")).DocumentType, "unknown");
    EXPECT_EQ(DocumentDTO(json("{\"key\":null}")).DocumentType, "unknown");
    EXPECT_TRUE(DocumentDTO(json("{\"key\":null}")).Key.isNull());
    EXPECT_EQ(DocumentDTO(json("{\"key\":5}")).DocumentType, "unknown");
    EXPECT_TRUE(DocumentDTO().DocumentType.isNull());
}

TEST(DocumentDTO, PollIndex)
{
    EXPECT_EQ(DocumentDTO(json("{}")).PollIndex, -1.0);
    EXPECT_EQ(DocumentDTO(json("{\"pollIndex\":null}")).PollIndex, DocumentDTO::NO_POLL_INDEX);
    EXPECT_EQ(DocumentDTO(json("{\"pollIndex\":\"2\"}")).PollIndex, 2.0);
    EXPECT_EQ(DocumentDTO(json("{\"pollIndex\":3}")).PollIndex, 3.0);
    EXPECT_TRUE(std::isnan(DocumentDTO(json("{\"pollIndex\":\"x\"}")).PollIndex));
    EXPECT_TRUE(std::isnan(DocumentDTO().PollIndex));
}

TEST(DocumentDTO, FromFixture)
{
    const QJsonArray list = gatewayFixture(QStringLiteral("documents.json")).toArray();
    ASSERT_EQ(list.size(), 3);

    const DocumentDTO slides(list[0]);
    EXPECT_EQ(slides.Key, "inst/ev/week3.PPTX");
    EXPECT_EQ(slides.DocumentType, DocumentDTO::PRESENTATION_TYPE);
    EXPECT_EQ(slides.Title, "Week 3");
    EXPECT_EQ(slides.Description, "Week 3 slides");
    EXPECT_TRUE(slides.Downloadable);
    EXPECT_FALSE(slides.Cancelled);
    EXPECT_TRUE(slides.ExternalMediaType.isNull()); // as received
    EXPECT_EQ(slides.Id, 501.0);
    EXPECT_EQ(slides.NumberOfPages, 3.0);
    EXPECT_EQ(slides.PollIndex, -1.0);
    ASSERT_TRUE(slides.Pages.has_value());
    ASSERT_EQ(slides.Pages->size(), 3);
    EXPECT_EQ(slides.Pages->at(0).Number, "1");
    EXPECT_EQ(slides.Pages->at(0).URL,
              "https://cdn.example.org/{session.key}/week3/1.png?t={user.token}");
    EXPECT_EQ(slides.Pages->at(1).Number, "2");
    // A page address without a web scheme is dropped; the page itself stays.
    EXPECT_EQ(slides.Pages->at(2).Number, "3");
    EXPECT_TRUE(slides.Pages->at(2).URL.isNull());
    EXPECT_EQ(slides.PdfUrl, "https://cdn.example.org/week3.pdf");
    EXPECT_EQ(slides.Url, "https://cdn.example.org/week3.pptx");

    const DocumentDTO video(list[1]);
    EXPECT_EQ(video.DocumentType, DocumentDTO::VIDEO_TYPE);
    EXPECT_EQ(video.Id, 502.0);
    EXPECT_EQ(video.ExternalMediaType.toString(), "youtube");
    ASSERT_TRUE(video.Pages.has_value());
    EXPECT_TRUE(video.Pages->isEmpty()); // null
    EXPECT_EQ(video.Url, "HTTP://media.example.org/lecture.mp4");
    EXPECT_TRUE(video.PdfUrl.isNull());

    const DocumentDTO poll(list[2]);
    EXPECT_EQ(poll.DocumentType, DocumentDTO::PDF_TYPE);
    EXPECT_EQ(poll.NumberOfPages, 1.0);
    EXPECT_EQ(poll.PollIndex, 2.0);
    EXPECT_TRUE(poll.Pages->isEmpty()); // an object is not a page list
    EXPECT_TRUE(poll.Url.isNull());     // file:
    EXPECT_TRUE(poll.PdfUrl.isNull());  // ftp:
}

TEST(DocumentDTO, HostilePagesAndNone)
{
    const DocumentDTO doc(json("{\"pages\":[null,5,\"x\",{\"number\":3.5,\"url\":7}],"
                               "\"numberOfPages\":\"lots\",\"isCancelled\":\"false\"}"));
    ASSERT_EQ(doc.Pages->size(), 4);
    EXPECT_TRUE(doc.Pages->at(0).Number.isNull()); // built without an object
    EXPECT_TRUE(doc.Pages->at(1).Number.isNull());
    EXPECT_EQ(doc.Pages->at(3).Number, "3.5");
    EXPECT_TRUE(doc.Pages->at(3).URL.isNull()); // "7" has no web scheme
    EXPECT_TRUE(std::isnan(doc.NumberOfPages));
    EXPECT_TRUE(doc.Cancelled);
    EXPECT_TRUE(doc.ExternalMediaType.isUndefined());

    const DocumentDTO none;
    EXPECT_FALSE(none.Pages.has_value());
    EXPECT_TRUE(std::isnan(none.Id));
    EXPECT_TRUE(none.Key.isNull());
    EXPECT_FALSE(DocumentDTO(QJsonValue()).Pages.has_value());
}
