#include "documentdto.h"

#include "gateway/entities/jsonrules.h"
#include "gateway/entities/recordreader.h"

#include <QHash>

namespace vz {

namespace {

const QHash<QString, QString> &extensionTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto add = [&t](const QString &kind, std::initializer_list<const char *> extensions) {
            for (const char *extension : extensions)
                t.insert(QString::fromLatin1(extension), kind);
        };
        add(DocumentDTO::PDF_TYPE, {"pdf"});
        add(DocumentDTO::IMAGE_TYPE, {"jpg", "jpeg", "png", "gif", "bmp", "wpg", "ico", "tiff",
                                      "ttf", "svg", "dpx", "exr", "pcd", "pcds", "xcf", "tga"});
        add(DocumentDTO::VIDEO_TYPE, {"mp4", "mov", "flv", "wmv"});
        add(DocumentDTO::SPREADSHEET_TYPE, {"xls", "xlsx", "ods"});
        add(DocumentDTO::DOCUMENT_TYPE, {"doc", "docx", "odt"});
        add(DocumentDTO::PRESENTATION_TYPE, {"ppt", "pptx", "odp"});
        add(DocumentDTO::ZIP_TYPE, {"zip"});
        add(DocumentDTO::TEXT_TYPE, {"txt"});
        add(DocumentDTO::AUDIO_TYPE, {"mp3"});
        return t;
    }();
    return table;
}

} // namespace

DocumentDTO::DocumentDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Cancelled = r.boolean("isCancelled");
    Description = r.text("description");
    Downloadable = r.boolean("isDownloadable");
    ExternalMediaType = r.value("externalMediaType");
    Id = r.number("id");
    Key = r.text("key");
    NumberOfPages = r.number("numberOfPages");
    Pages.emplace();
    if (const auto pages = r.list("pages")) {
        Pages->reserve(pages->size());
        for (const QJsonValue &page : *pages)
            Pages->append(DocumentPageDTO(page));
    }
    PdfUrl = r.webAddress("pdfUrl");
    Title = r.text("title");
    Url = r.webAddress("url");
    DocumentType = documentTypeOf(Key);
    const QJsonValue pollIndex = r.value("pollIndex");
    PollIndex = pollIndex.isUndefined() || pollIndex.isNull() ? NO_POLL_INDEX
                                                              : JsonRules::toNumber(pollIndex);
}

QString DocumentDTO::documentTypeOf(const QString &key)
{
    if (key.isNull())
        return UNKNOWN_TYPE;
    const QString extension = key.mid(key.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    return extensionTable().value(extension, UNKNOWN_TYPE);
}

} // namespace vz
