#pragma once

#include "platform/events/event.h"

namespace vz {

// "showMultipleWhiteboards": the board options menu's board-selection item was chosen. No payload,
// not bubbling.
class ShowMultipleWhiteboardsEvent : public Event {
public:
    static inline const QString EVENT_SHOWMULTIPLEWHITEBOARDS =
        QStringLiteral("showMultipleWhiteboards");

    ShowMultipleWhiteboardsEvent();
    ~ShowMultipleWhiteboardsEvent() override;
};

} // namespace vz
