/*
 * The id is taken by value and moved in, so the event holds its own string.
 */
#include "changewhiteboardevent.h"

namespace vz {

ChangeWhiteboardEvent::ChangeWhiteboardEvent(QString whiteboardId)
    : Event(EVENT_CHANGEWHITEBOARDEVENT, false), m_whiteboardId(std::move(whiteboardId))
{}

ChangeWhiteboardEvent::~ChangeWhiteboardEvent() = default;

} // namespace vz
