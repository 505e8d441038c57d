#pragma once

#include <QJsonValue>

namespace vz {

// The document callbacks as the main gateway hands them on: each value is
// the parsed JSON of the server's argument (Undefined when the argument was
// missing or not valid JSON).
class DocumentsCallbacks {
public:
    virtual ~DocumentsCallbacks() = default;

    // The parsed array; Undefined when the argument is not an array.
    virtual void notifyDocumentsList(const QJsonValue &documents) = 0;
    virtual void notifyNewDocument(const QJsonValue &document) = 0;
    virtual void notifyDocumentDeleted(const QJsonValue &documentKey) = 0;
    virtual void notifyDocumentDeleteFailed(const QJsonValue &documentKey) = 0;
    virtual void notifyDocumentConverted(const QJsonValue &converted) = 0;
    virtual void notifyDocumentConversionCancelled(const QJsonValue &document) = 0;
    virtual void notifyNewExternalMedia(const QJsonValue &media) = 0;
    virtual void notifyGeneratingPollDocument(const QJsonValue &pollIndex) = 0;
    virtual void notifyPollDocumentConverted(const QJsonValue &pollIndex,
                                             const QJsonValue &converted) = 0;
};

} // namespace vz
