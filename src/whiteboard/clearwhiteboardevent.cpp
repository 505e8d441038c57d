/*
 * The id is moved into the event, so listeners read the event's own string.
 */
#include "clearwhiteboardevent.h"

namespace vz {

ClearWhiteboardEvent::ClearWhiteboardEvent(QString whiteboardId)
    : Event(EVENT_CLEARWHITEBOARD, false), m_whiteboardId(std::move(whiteboardId))
{}

ClearWhiteboardEvent::~ClearWhiteboardEvent() = default;

} // namespace vz
