#include "showmultiplewhiteboardsevent.h"

namespace vz {

ShowMultipleWhiteboardsEvent::ShowMultipleWhiteboardsEvent()
    : Event(EVENT_SHOWMULTIPLEWHITEBOARDS, false)
{}

ShowMultipleWhiteboardsEvent::~ShowMultipleWhiteboardsEvent() = default;

} // namespace vz
