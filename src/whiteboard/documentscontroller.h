#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

// The controller of the document library. Made sixth of the room controllers; it confirms
// deletions through the room's generic pop-up.
class DocumentsController : public BaseController {
    Q_OBJECT
public:
    explicit DocumentsController(RoomComponent *room);
    ~DocumentsController() override;
};

} // namespace vz
