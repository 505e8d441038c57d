#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "startPrivateChat": the user chose the partner of a new private conversation (in the
// participant list's partner selection or on the permission panel). Not bubbling; carries the
// partner's client id.
class StartPrivateChatEvent : public Event {
public:
    static inline const QString EVENT_STARTPRIVATECHAT = QStringLiteral("startPrivateChat");

    explicit StartPrivateChatEvent(const QString &clientId);
    ~StartPrivateChatEvent() override;

    const QString &ClientId() const { return m_clientId; }

private:
    QString m_clientId;
};

} // namespace vz
