#include "documentscontroller.h"

#include "documentlibraryevents.h"
#include "documentlistwindow.h"
#include "gateway/entities/documentdto.h"
#include "gateway/events/notifydocumentdeletedevent.h"
#include "gateway/events/notifydocumentdeletefailedevent.h"
#include "gateway/events/notifydocumentslistevent.h"
#include "gateway/events/notifydocumentslistrefreshedevent.h"
#include "gateway/events/notifynewdocumentevent.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/documentsgateway.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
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
            deletionEnded(key);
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
    documents.on<NotifyDocumentDeleteFailedEvent>(
        NotifyDocumentDeleteFailedEvent::EVENT_NOTIFYDOCUMENTDELETEFAILED, this,
        [this](NotifyDocumentDeleteFailedEvent &e) { deletionEnded(e.DocumentKey()); });
    documents.addEventListener(
        NotifyDocumentsListRefreshedEvent::EVENT_NOTIFYDOCUMENTSLISTREFRESHED, this,
        [this](Event &) {
            if (auto *w = qobject_cast<DocumentListWindow *>(this->room->documentsListWindow()))
                w->refreshCompleted();
        });
    if (OverlayBaseComponent *overlay = room->documentsListWindow()) {
        overlay->addEventListener(RefreshDocumentListEvent::EVENT_REFRESHDOCUMENTLIST, this,
                                  [](Event &e) {
                                      e.stopImmediatePropagation();
                                      DocumentsProxy().refreshDocumentsList();
                                  });
        overlay->on<DeleteDocumentEvent>(DeleteDocumentEvent::EVENT_DELETEDOCUMENT, this,
                                         [this](DeleteDocumentEvent &e) {
                                             e.stopImmediatePropagation();
                                             askToDelete(e.DocumentKey());
                                         });
    }
}

DocumentsController::~DocumentsController() = default;

void DocumentsController::askToDelete(const QString &key)
{
    UIController *ui = room->uiController();
    WhiteboardController *boards = room->whiteboardController();
    if (!ui)
        return;
    const auto text = [](const char *k) {
        return Texts::Instance()->textOr(textKey(k), QString());
    };
    const QString title = text("message.confirm.deleteDocument.title");
    if (boards && boards->isDocumentOnWhiteboards(key)) {
        ui->genericNotificationPopup(
            title, text("message.warning.cannotDeleteDocumentOnWhiteboard.text"),
            text("button.confirm.ok"), [ui] { ui->handleCloseNotification(); }, false, QString(),
            {}, 0.5);
        return;
    }
    m_documentKeyToDelete = key;
    ui->genericNotificationPopup(
        title, text("message.confirm.deleteDocument.text"), text("button.confirm.ok"),
        [this] {
            const auto params = RoomContext::ConnectionParams();
            DocumentsProxy().deleteDocument(params ? params->ExternalSystem() : QString(),
                                            params ? params->Institution() : QString(),
                                            params ? params->Event() : QString(),
                                            m_documentKeyToDelete);
        },
        true, text("button.confirm.cancel"),
        [this, ui] {
            m_documentKeyToDelete.clear();
            m_confirmation = nullptr;
            ui->closePopup();
        },
        0.5);
    m_confirmation = ui->notificationsPopup();
}

void DocumentsController::deletionEnded(const QString &key)
{
    if (m_documentKeyToDelete.isEmpty() || m_documentKeyToDelete != key)
        return;
    m_documentKeyToDelete.clear();
    UIController *ui = room->uiController();
    // Only the library's own confirmation closes: another pop-up may have taken the slot.
    PopUpComponent *open = ui ? ui->notificationsPopup() : nullptr;
    if (open && open == m_confirmation && open->IsOpen() &&
        open->MessageText() ==
            Texts::Instance()->textOr(textKey("message.confirm.deleteDocument.text"), QString()))
        ui->closePopup();
    m_confirmation = nullptr;
}

void DocumentsController::libraryChanged()
{
    if (auto *w = qobject_cast<DocumentListWindow *>(room->documentsListWindow()))
        w->updateDocumentsList();
    if (WhiteboardController *boards = room->whiteboardController())
        boards->documentsArrived();
}

} // namespace vz
