#include "documentscontroller.h"

namespace vz {

DocumentsController::DocumentsController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the documents gateway's list, new-document, deleted and list-refreshed
    // notices and the library's delete and refresh events, once those exist.
}

DocumentsController::~DocumentsController() = default;

} // namespace vz
