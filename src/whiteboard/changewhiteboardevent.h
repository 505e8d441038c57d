#pragma once

#include "platform/events/event.h"

namespace vz {

// "changeWhiteboardEvent": a board selection tile asks to make the board named the current one. Not
// bubbling.
class ChangeWhiteboardEvent : public Event {
public:
    static inline const QString EVENT_CHANGEWHITEBOARDEVENT =
        QStringLiteral("changeWhiteboardEvent");

    explicit ChangeWhiteboardEvent(QString whiteboardId);
    ~ChangeWhiteboardEvent() override;

    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    QString m_whiteboardId;
};

} // namespace vz
