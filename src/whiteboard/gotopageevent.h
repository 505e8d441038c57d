#pragma once

#include "platform/events/event.h"

namespace vz {

// "GoToPageEvent": the page pager or the stroke editor's top bar asks for a page (from 1) of
// the board named (the current board when raised). Not bubbling.
class GoToPageEvent : public Event {
public:
    static inline const QString EVENT_GOTOPAGE = QStringLiteral("GoToPageEvent");

    GoToPageEvent(int page, QString whiteboardId);
    ~GoToPageEvent() override;

    int Page() const { return m_page; }
    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    int m_page;
    QString m_whiteboardId;
};

} // namespace vz
