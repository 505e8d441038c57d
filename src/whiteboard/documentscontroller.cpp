#include "documentscontroller.h"

#include "gateway/entities/documentdto.h"
#include "gateway/events/notifydocumentdeletedevent.h"
#include "gateway/events/notifydocumentslistevent.h"
#include "gateway/events/notifynewdocumentevent.h"
#include "gateway/gateways/documentsgateway.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "whiteboardcontroller.h"

namespace vz {

DocumentsController::DocumentsController(RoomComponent *room) : BaseController(room)
{
    DocumentsGateway &documents = DocumentsProxy();
    documents.on<NotifyDocumentsListEvent>(NotifyDocumentsListEvent::EVENT_NOTIFYDOCUMENTLIST, this,
                                           [this](NotifyDocumentsListEvent &e) {
                                               RoomContext::DocumentList list;
                                               for (const DocumentDTO &d : e.Documents())
                                                   list.append(std::make_shared<DocumentDTO>(d));
                                               RoomContext::setCurrentDocumentList(list);
                                               libraryChanged();
                                           });
    documents.on<NotifyNewDocumentEvent>(
        NotifyNewDocumentEvent::EVENT_NOTIFYNEWDOCUMENTEVENT, this,
        [this](NotifyNewDocumentEvent &e) {
            RoomContext::DocumentList list = RoomContext::CurrentDocumentList();
            list.append(std::make_shared<DocumentDTO>(e.Document()));
            RoomContext::setCurrentDocumentList(list);
            libraryChanged();
        });
    documents.on<NotifyDocumentDeletedEvent>(
        NotifyDocumentDeletedEvent::EVENT_NOTIFYDOCUMENTDELETED, this,
        [this](NotifyDocumentDeletedEvent &e) {
            const QString key = e.DocumentKey();
            RoomContext::DocumentList list = RoomContext::CurrentDocumentList();
            list.removeIf(
                [&key](const std::shared_ptr<DocumentDTO> &d) { return d && d->Key == key; });
            RoomContext::setCurrentDocumentList(list);
            libraryChanged();
            WhiteboardController *boards = this->room->whiteboardController();
            if (!boards)
                return;
            for (const QString &id : RoomContext::WhiteboardIds()) {
                const auto shown = RoomContext::CurrentWhiteboardDocuments();
                if (shown.contains(id) && shown.value(id) == key)
                    boards->clearWhiteboard(id, true);
            }
        });
}

DocumentsController::~DocumentsController() = default;

void DocumentsController::libraryChanged()
{
    if (WhiteboardController *boards = room->whiteboardController())
        boards->documentsArrived();
}

} // namespace vz
