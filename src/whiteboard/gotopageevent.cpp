#include "gotopageevent.h"

namespace vz {

GoToPageEvent::GoToPageEvent(int page, QString whiteboardId)
    : Event(EVENT_GOTOPAGE, false), m_page(page), m_whiteboardId(std::move(whiteboardId))
{}

GoToPageEvent::~GoToPageEvent() = default;

} // namespace vz
