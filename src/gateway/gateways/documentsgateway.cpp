#include "documentsgateway.h"

#include "gatewaylog.h"
#include "remoteanswer.h"
#include "zymgateway.h"

#include "gateway/entities/documentdto.h"
#include "gateway/entities/jsonrules.h"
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

#include <QJsonArray>

#include <optional>

namespace vz {

namespace {

// A document record from an object, or one built without an object from JSON
// null; any other value is of the wrong shape and gives nothing.
std::optional<DocumentDTO> document(const QJsonValue &value, const char *callback)
{
    if (value.isObject() || value.isNull())
        return DocumentDTO(value);
    qCDebug(lcGateway) << callback << "ignored: not a document object";
    return std::nullopt;
}

} // namespace

DocumentsGateway &DocumentsGateway::Instance()
{
    static DocumentsGateway *instance = new DocumentsGateway(ZymGateway::Instance());
    return *instance;
}

DocumentsGateway::DocumentsGateway(ZymGateway &gateway) : m_gateway(gateway)
{
    m_gateway.setDocumentsCallbacks(this);
}

DocumentsGateway::~DocumentsGateway()
{
    if (m_gateway.documentsCallbacks() == this)
        m_gateway.setDocumentsCallbacks(nullptr);
}

void DocumentsGateway::loadDocumentToWhiteboard(const QString &documentKey)
{
    m_gateway.call(QStringLiteral("document.loadDocumentToWhiteboard"), {}, {documentKey});
}

void DocumentsGateway::changeDocumentPage(double pageNumber)
{
    m_gateway.call(QStringLiteral("document.updateCurrentDocumentPage"), {}, {pageNumber});
}

void DocumentsGateway::deleteDocument(const QString &externalSystemKey,
                                      const QString &institutionKey, const QString &eventKey,
                                      const QString &documentKey)
{
    m_gateway.call(QStringLiteral("document.deleteDocument"), {},
                   {externalSystemKey, institutionKey, eventKey, documentKey});
}

void DocumentsGateway::cancelDocumentConversion(const QString &first, const QString &second,
                                                const QString &third, const QString &fourth)
{
    m_gateway.call(QStringLiteral("document.cancelDocumentConversion"), {},
                   {first, second, third, fourth});
}

void DocumentsGateway::refreshDocumentsList()
{
    m_gateway.call(QStringLiteral("document.updateDocumentsList"),
                   [this, alive = std::weak_ptr<int>(m_alive)](const amf::Value &answer) {
                       if (alive.expired())
                           return;
                       dispatchEvent(
                           NotifyDocumentsListRefreshedEvent(RemoteAnswer::truth(answer)));
                   });
}

void DocumentsGateway::notifyDocumentsList(const QJsonValue &documents)
{
    QList<DocumentDTO> list;
    if (documents.isArray()) {
        const QJsonArray array = documents.toArray();
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (auto record = document(element, "notifyDocumentsList element"))
                list.append(std::move(*record));
        }
    }
    dispatchEvent(NotifyDocumentsListEvent(std::move(list)));
}

void DocumentsGateway::notifyNewDocument(const QJsonValue &value)
{
    if (auto record = document(value, "notifyNewDocument"))
        dispatchEvent(NotifyNewDocumentEvent(std::move(*record)));
}

void DocumentsGateway::notifyDocumentDeleted(const QJsonValue &documentKey)
{
    dispatchEvent(NotifyDocumentDeletedEvent(JsonRules::strictText(documentKey)));
}

void DocumentsGateway::notifyDocumentDeleteFailed(const QJsonValue &documentKey)
{
    dispatchEvent(NotifyDocumentDeleteFailedEvent(JsonRules::strictText(documentKey)));
}

void DocumentsGateway::notifyDocumentConverted(const QJsonValue &converted)
{
    dispatchEvent(NotifyDocumentConvertedEvent(JsonRules::strictBoolean(converted)));
}

void DocumentsGateway::notifyDocumentConversionCancelled(const QJsonValue &value)
{
    if (auto record = document(value, "notifyDocumentConversionCancelled"))
        dispatchEvent(NotifyDocumentConversionCancelledEvent(std::move(*record)));
}

void DocumentsGateway::notifyNewExternalMedia(const QJsonValue &media)
{
    if (auto record = document(media, "notifyNewExternalMedia"))
        dispatchEvent(NotifyNewExternalMediaEvent(std::move(*record)));
}

void DocumentsGateway::notifyGeneratingPollDocument(const QJsonValue &pollIndex)
{
    dispatchEvent(NotifyGeneratingPollDocumentEvent(JsonRules::strictNumber(pollIndex)));
}

void DocumentsGateway::notifyPollDocumentConverted(const QJsonValue &pollIndex,
                                                   const QJsonValue &converted)
{
    dispatchEvent(NotifyPollDocumentConvertedEvent(JsonRules::strictNumber(pollIndex),
                                                   JsonRules::strictBoolean(converted)));
}

} // namespace vz
