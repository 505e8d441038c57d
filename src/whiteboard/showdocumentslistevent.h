#pragma once

#include "platform/events/event.h"

namespace vz {

// "showDocumentsList": the board options menu's document-list item was chosen. No payload, not
// bubbling.
class ShowDocumentsListEvent : public Event {
public:
    static inline const QString EVENT_SHOWDOCUMENTSLIST = QStringLiteral("showDocumentsList");

    ShowDocumentsListEvent();
    ~ShowDocumentsListEvent() override;
};

} // namespace vz
