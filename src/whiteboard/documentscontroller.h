#pragma once

#include "room/controllers/basecontroller.h"

#include <QPointer>

namespace vz {

// The controller of the document library: the room's library (CurrentDocumentList of
// RoomContext) kept from the server's list, new-document and deletion notices. A change brings
// the board manager the documents that boards were waiting for, and a deleted document goes
// off every board that shows it. A deletion is confirmed through the room's generic pop-up and
// refused while a board shows the document. Made sixth of the room controllers.
class DocumentsController : public BaseController {
    Q_OBJECT
public:
    explicit DocumentsController(RoomComponent *room);
    ~DocumentsController() override;

    // The key whose deletion is being confirmed or awaited ("" for none).
    const QString &documentKeyToDelete() const { return m_documentKeyToDelete; }

private:
    void libraryChanged();
    void askToDelete(const QString &key);
    void deletionEnded(const QString &key);

    QString m_documentKeyToDelete;
    // The library's own confirmation, while it is the pop-up in the slot.
    QPointer<QObject> m_confirmation;
};

} // namespace vz
