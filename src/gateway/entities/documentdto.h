#pragma once

#include "gateway/entities/documentpagedto.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace vz {

// One document of the room's library (converting reading unless noted). The kind is
// derived from the key's file extension. The three addresses are kept only with an
// http or https scheme.
struct DocumentDTO {
    static inline const QString IMAGE_TYPE = QStringLiteral("image");
    static inline const QString PDF_TYPE = QStringLiteral("pdf");
    static inline const QString VIDEO_TYPE = QStringLiteral("video");
    static inline const QString SPREADSHEET_TYPE = QStringLiteral("spreadsheet");
    static inline const QString DOCUMENT_TYPE = QStringLiteral("document");
    static inline const QString PRESENTATION_TYPE = QStringLiteral("presentation");
    static inline const QString ZIP_TYPE = QStringLiteral("zip");
    static inline const QString TEXT_TYPE = QStringLiteral("text");
    static inline const QString AUDIO_TYPE = QStringLiteral("audio");
    static inline const QString UNKNOWN_TYPE = QStringLiteral("unknown");
    static constexpr double NO_POLL_INDEX = -1;

    bool Cancelled = false;
    QString Description;
    bool Downloadable = false;
    // The value as received; Undefined when the key is missing or when built without
    // an object.
    QJsonValue ExternalMediaType = QJsonValue(QJsonValue::Undefined);
    double Id = std::numeric_limits<double>::quiet_NaN();
    QString Key;
    double NumberOfPages = std::numeric_limits<double>::quiet_NaN();
    // None when built without an object; an empty list when "pages" is not a list.
    std::optional<QList<DocumentPageDTO>> Pages;
    QString PdfUrl;
    QString Title;
    QString Url;
    QString DocumentType;
    // -1 (NO_POLL_INDEX) when "pollIndex" is missing or null.
    double PollIndex = std::numeric_limits<double>::quiet_NaN();

    DocumentDTO() = default;
    explicit DocumentDTO(const QJsonValue &source);

    // The kind for a key: the text after its last "." (the whole key when it holds
    // none), lower-cased, looked up in the extension table; "unknown" otherwise,
    // also for a none key.
    static QString documentTypeOf(const QString &key);
};

} // namespace vz
