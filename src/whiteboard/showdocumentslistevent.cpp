#include "showdocumentslistevent.h"

namespace vz {

ShowDocumentsListEvent::ShowDocumentsListEvent() : Event(EVENT_SHOWDOCUMENTSLIST, false) {}

ShowDocumentsListEvent::~ShowDocumentsListEvent() = default;

} // namespace vz
