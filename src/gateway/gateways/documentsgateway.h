#pragma once

#include "documentscallbacks.h"
#include "platform/events/eventdispatcher.h"

#include <QString>

#include <memory>

namespace vz {

class ZymGateway;

// The documents feature gateway: the "document." remote calls of the
// whiteboard and document library, and the server's document callbacks
// turned into document records and events raised on itself. No state.
class DocumentsGateway : public EventDispatcher, public DocumentsCallbacks {
public:
    // The process-wide instance, bound to ZymGateway::Instance().
    static DocumentsGateway &Instance();

    // Registers itself as the gateway's documents receiver (until destroyed).
    explicit DocumentsGateway(ZymGateway &gateway);
    ~DocumentsGateway() override;

    void loadDocumentToWhiteboard(const QString &documentKey);
    // Pages count from 1.
    void changeDocumentPage(double pageNumber);
    void deleteDocument(const QString &externalSystemKey, const QString &institutionKey,
                        const QString &eventKey, const QString &documentKey);
    // Not called by the client; the four texts go out in the order given.
    void cancelDocumentConversion(const QString &first, const QString &second, const QString &third,
                                  const QString &fourth);
    // Raises "notifyDocumentsListRefreshed" with the truth of the answer when
    // the server answers; nothing otherwise.
    void refreshDocumentsList();

    // --- callbacks, handed on by the main gateway ---------------------------

    void notifyDocumentsList(const QJsonValue &documents) override;
    void notifyNewDocument(const QJsonValue &document) override;
    void notifyDocumentDeleted(const QJsonValue &documentKey) override;
    void notifyDocumentDeleteFailed(const QJsonValue &documentKey) override;
    void notifyDocumentConverted(const QJsonValue &converted) override;
    void notifyDocumentConversionCancelled(const QJsonValue &document) override;
    void notifyNewExternalMedia(const QJsonValue &media) override;
    void notifyGeneratingPollDocument(const QJsonValue &pollIndex) override;
    void notifyPollDocumentConverted(const QJsonValue &pollIndex,
                                     const QJsonValue &converted) override;

private:
    ZymGateway &m_gateway;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace vz
