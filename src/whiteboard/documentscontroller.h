#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

// The controller of the document library: the room's library (CurrentDocumentList of
// RoomContext) kept from the server's list, new-document and deletion notices. A change brings
// the board manager the documents that boards were waiting for, and a deleted document goes
// off every board that shows it. Made sixth of the room controllers.
class DocumentsController : public BaseController {
    Q_OBJECT
public:
    explicit DocumentsController(RoomComponent *room);
    ~DocumentsController() override;

private:
    void libraryChanged();
};

} // namespace vz
