#pragma once

#include "platform/events/event.h"

namespace vz {

// "clearWhiteboard": the board options menu's clear entry asks to clear the board named (the
// current one). Not bubbling.
class ClearWhiteboardEvent : public Event {
public:
    static inline const QString EVENT_CLEARWHITEBOARD = QStringLiteral("clearWhiteboard");

    explicit ClearWhiteboardEvent(QString whiteboardId);
    ~ClearWhiteboardEvent() override;

    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    QString m_whiteboardId;
};

} // namespace vz
