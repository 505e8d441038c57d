#include "featureharness.h"

#include "gateway/events/notifydocumentconversioncancelledevent.h"
#include "gateway/events/notifydocumentconvertedevent.h"
#include "gateway/events/notifydocumentdeletedevent.h"
#include "gateway/events/notifydocumentdeletefailedevent.h"
#include "gateway/events/notifydocumentslistevent.h"
#include "gateway/events/notifydocumentslistrefreshedevent.h"
#include "gateway/events/notifygeneratingpolldocumentevent.h"
#include "gateway/events/notifynewdocumentevent.h"
#include "gateway/events/notifynewexternalmediaevent.h"
#include "gateway/events/notifypolldocumentconvertedevent.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

QString doc(const DocumentDTO &d)
{
    return text(d.Key) + QLatin1Char(':') + d.DocumentType + QLatin1Char(':') + text(d.Url) +
           QStringLiteral(":pages=") +
           (d.Pages ? QString::number(d.Pages->size()) : QStringLiteral("none"));
}

struct DocumentsHarness : FeatureHarness {
    DocumentsHarness()
    {
        documents.on<NotifyDocumentsListEvent>(
            NotifyDocumentsListEvent::EVENT_NOTIFYDOCUMENTLIST, [this](auto &e) {
                QStringList docs;
                for (const DocumentDTO &d : e.Documents())
                    docs << doc(d);
                log << QStringLiteral("list[") + docs.join(QLatin1Char(';')) + QLatin1Char(']');
            });
        documents.on<NotifyNewDocumentEvent>(
            NotifyNewDocumentEvent::EVENT_NOTIFYNEWDOCUMENTEVENT,
            [this](auto &e) { log << QStringLiteral("new(") + doc(e.Document()) + ')'; });
        documents.on<NotifyDocumentConversionCancelledEvent>(
            NotifyDocumentConversionCancelledEvent::EVENT_NOTIFYDOCUMENTCONVERSIONCANCELLED,
            [this](auto &e) { log << QStringLiteral("cancelled(") + doc(e.Document()) + ')'; });
        documents.on<NotifyNewExternalMediaEvent>(
            NotifyNewExternalMediaEvent::EVENT_NOTIFYNEWEXTERNALMEDIA,
            [this](auto &e) { log << QStringLiteral("media(") + doc(e.Document()) + ')'; });
        documents.on<NotifyDocumentDeletedEvent>(
            NotifyDocumentDeletedEvent::EVENT_NOTIFYDOCUMENTDELETED,
            [this](auto &e) { log << QStringLiteral("deleted(") + text(e.DocumentKey()) + ')'; });
        documents.on<NotifyDocumentDeleteFailedEvent>(
            NotifyDocumentDeleteFailedEvent::EVENT_NOTIFYDOCUMENTDELETEFAILED, [this](auto &e) {
                log << QStringLiteral("deleteFailed(") + text(e.DocumentKey()) + ')';
            });
        documents.on<NotifyDocumentConvertedEvent>(
            NotifyDocumentConvertedEvent::EVENT_NOTIFYDOCUMENTCONVERTED,
            [this](auto &e) { log << QStringLiteral("converted(") + flag(e.Converted()) + ')'; });
        documents.on<NotifyGeneratingPollDocumentEvent>(
            NotifyGeneratingPollDocumentEvent::EVENT_NOTIFYGENERATINGPOLLDOCUMENT,
            [this](auto &e) { log << QStringLiteral("generating(%1)").arg(e.PollIndex()); });
        documents.on<NotifyPollDocumentConvertedEvent>(
            NotifyPollDocumentConvertedEvent::EVENT_NOTIFYPOLLDOCUMENTCONVERTED, [this](auto &e) {
                log << QStringLiteral("pollConverted(%1,%2)")
                           .arg(e.PollIndex())
                           .arg(flag(e.Converted()));
            });
        documents.on<NotifyDocumentsListRefreshedEvent>(
            NotifyDocumentsListRefreshedEvent::EVENT_NOTIFYDOCUMENTSLISTREFRESHED,
            [this](auto &e) { log << QStringLiteral("refreshed(") + flag(e.Result()) + ')'; });
    }
};

} // namespace

TEST(DocumentsGateway, RemoteCalls)
{
    DocumentsHarness h;
    h.documents.loadDocumentToWhiteboard(QStringLiteral("slides.pdf"));
    h.documents.changeDocumentPage(3);
    h.documents.deleteDocument(QStringLiteral("ext"), QStringLiteral("inst"),
                               QStringLiteral("event"), QStringLiteral("slides.pdf"));
    h.documents.cancelDocumentConversion(QStringLiteral("a"), QStringLiteral("b"),
                                         QStringLiteral("c"), QStringLiteral("d"));
    EXPECT_EQ(h.callTexts().join(QStringLiteral(" | ")).toStdString(),
              "document.loadDocumentToWhiteboard(\"slides.pdf\") | "
              "document.updateCurrentDocumentPage(3) | "
              "document.deleteDocument(\"ext\", \"inst\", \"event\", \"slides.pdf\") | "
              "document.cancelDocumentConversion(\"a\", \"b\", \"c\", \"d\")");
    for (const auto &call : h.calls())
        EXPECT_FALSE(call.onResult) << call.method.toStdString();
}

TEST(DocumentsGateway, TheRefreshAnswerReadsAsAFlag)
{
    const std::vector<std::pair<amf::Value, const char *>> rows = {
        {amf::Value(0), "refreshed(false)"},
        {amf::Value(0.0), "refreshed(false)"},
        {amf::Value::null(), "refreshed(false)"},
        {amf::Value(), "refreshed(false)"},
        {amf::Value(""), "refreshed(false)"},
        {amf::Value(false), "refreshed(false)"},
        {amf::Value(true), "refreshed(true)"},
        {amf::Value("false"), "refreshed(true)"},
        {amf::Value(2), "refreshed(true)"},
        {amf::Value::object(), "refreshed(true)"},
        {amf::Value::strictArray(), "refreshed(true)"},
    };
    for (const auto &[answer, expected] : rows) {
        SCOPED_TRACE(answer.debugString().toStdString());
        DocumentsHarness h;
        h.documents.refreshDocumentsList();
        ASSERT_EQ(h.callTexts().join(' ').toStdString(), "document.updateDocumentsList()");
        EXPECT_TRUE(h.log.isEmpty()); // nothing until the server answers
        h.calls().back().onResult(answer);
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), expected);
    }
}

TEST(DocumentsGateway, CallbacksBuildTheirRecords)
{
    struct Row {
        const char *callback;
        std::vector<const char *> texts;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"notifyDocumentsList",
         {R"([{"key":"a.PDF","url":"https://d/a.pdf","pages":[{"number":1}]},)"
          R"({"key":"b.Mp4"},null,{"key":"c.ttf","url":"file:///etc/passwd"}])"},
         "list[a.PDF:pdf:https://d/a.pdf:pages=1;b.Mp4:video:-:pages=0;-::-:pages=none;"
         "c.ttf:image:-:pages=0]"},
        {"notifyDocumentsList", {"[]"}, "list[]"},
        // Anything but a list reads as none and gives an empty list.
        {"notifyDocumentsList", {R"({"0":{"key":"a.pdf"}})"}, "list[]"},
        {"notifyDocumentsList", {"[{"}, "list[]"},
        // Elements of the wrong shape are left out.
        {"notifyDocumentsList", {R"([7,"a.pdf",{"key":"zip"}])"}, "list[zip:zip:-:pages=0]"},
        {"notifyNewDocument",
         {R"({"key":"backup.tar.gz","pages":"3"})"},
         "new(backup.tar.gz:unknown:-:pages=0)"},
        {"notifyNewDocument", {R"({"key":"song.mp3"})"}, "new(song.mp3:audio:-:pages=0)"},
        {"notifyNewDocument", {R"({"title":"no key"})"}, "new(-:unknown:-:pages=0)"},
        {"notifyNewDocument", {"null"}, "new(-::-:pages=none)"},
        {"notifyNewDocument", {R"(["a.pdf"])"}, ""},
        {"notifyNewDocument", {"{"}, ""},
        {"notifyDocumentConversionCancelled",
         {R"({"key":"x.docx"})"},
         "cancelled(x.docx:document:-:pages=0)"},
        {"notifyDocumentConversionCancelled", {"5"}, ""},
        {"notifyNewExternalMedia",
         {R"({"key":"clip.mov","url":"http://m/clip.mov"})"},
         "media(clip.mov:video:http://m/clip.mov:pages=0)"},
        {"notifyNewExternalMedia", {}, ""},
        {"notifyDocumentDeleted", {"\"a.pdf\""}, "deleted(a.pdf)"},
        {"notifyDocumentDeleted", {"42"}, "deleted(-)"},
        {"notifyDocumentDeleteFailed", {"\"a.pdf\""}, "deleteFailed(a.pdf)"},
        {"notifyDocumentDeleteFailed", {"a.pdf"}, "deleteFailed(-)"},
        {"notifyDocumentConverted", {"true"}, "converted(true)"},
        {"notifyDocumentConverted", {"\"true\""}, "converted(false)"},
        {"notifyGeneratingPollDocument", {"2"}, "generating(2)"},
        {"notifyGeneratingPollDocument", {"\"2\""}, "generating(0)"},
        {"notifyPollDocumentConverted", {"1", "true"}, "pollConverted(1,true)"},
        {"notifyPollDocumentConverted", {"[1]"}, "pollConverted(0,false)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.callback) + " " + (row.texts.empty() ? "" : row.texts[0]));
        DocumentsHarness h;
        amf::List args;
        for (const char *t : row.texts)
            args.emplace_back(QString::fromUtf8(t));
        ASSERT_TRUE(h.zym.invokeClientMethod(QString::fromLatin1(row.callback), args));
        EXPECT_EQ(h.log.join(QStringLiteral(" | ")).toStdString(), row.expected);
    }
}
