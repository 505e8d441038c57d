/*
 * Defines the requests that leave the document library, each holding its own strings so that a
 * listener needs no access to the row. The three row actions bubble, which lets an enclosing
 * component catch them and raise them again. The refresh request does not, so it has to be
 * listened for on the object that dispatches it.
 */
#pragma once

#include "platform/events/event.h"

namespace vz {

// "refreshDocumentList": the library's refresh control was tapped. Not bubbling.
class RefreshDocumentListEvent : public Event {
public:
    static inline const QString EVENT_REFRESHDOCUMENTLIST = QStringLiteral("refreshDocumentList");
    RefreshDocumentListEvent() : Event(EVENT_REFRESHDOCUMENTLIST, false) {}
};

// "deleteDocument": a row's delete action. Bubbling.
class DeleteDocumentEvent : public Event {
public:
    static inline const QString EVENT_DELETEDOCUMENT = QStringLiteral("deleteDocument");
    explicit DeleteDocumentEvent(QString documentKey)
        : Event(EVENT_DELETEDOCUMENT, true), m_documentKey(std::move(documentKey))
    {}
    // The reference points into the event, so a listener that keeps the key beyond the call must
    // copy it.
    const QString &DocumentKey() const { return m_documentKey; }

private:
    QString m_documentKey;
};

// "loadVideoToWhiteboard": a video or audio row's show-on-board action. Bubbling.
class LoadVideoToWhiteboardEvent : public Event {
public:
    static inline const QString EVENT_LOADVIDEOTOWHITEBOARD =
        QStringLiteral("loadVideoToWhiteboard");
    // The address travels with the key, so the listener need not look the record up.
    LoadVideoToWhiteboardEvent(QString videoKey, QString videoUrl)
        : Event(EVENT_LOADVIDEOTOWHITEBOARD, true), m_videoKey(std::move(videoKey)),
          m_videoUrl(std::move(videoUrl))
    {}
    const QString &VideoKey() const { return m_videoKey; }
    const QString &VideoURL() const { return m_videoUrl; }

private:
    QString m_videoKey;
    QString m_videoUrl;
};

// "loadDocumentToWhiteboard": any other row's show-on-board action. Bubbling.
class LoadDocumentToWhiteboardEvent : public Event {
public:
    static inline const QString EVENT_LOADDOCUMENTTOWHITEBOARD =
        QStringLiteral("loadDocumentToWhiteboard");
    // Only the key goes along here; unlike the video event, this one carries no address.
    explicit LoadDocumentToWhiteboardEvent(QString documentKey)
        : Event(EVENT_LOADDOCUMENTTOWHITEBOARD, true), m_documentKey(std::move(documentKey))
    {}
    const QString &DocumentKey() const { return m_documentKey; }

private:
    QString m_documentKey;
};

} // namespace vz
