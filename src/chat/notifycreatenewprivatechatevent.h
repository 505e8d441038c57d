#pragma once

#include "platform/events/event.h"

namespace vz {

// "notifyCreateNewPrivateChat": the chat selector's add button asks for a new private
// conversation. Bubbling, so that it rises through the chat window, where the participants
// controller stops it and opens the partner selection. No payload.
class NotifyCreateNewPrivateChatEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYCREATENEWPRIVATECHAT =
        QStringLiteral("notifyCreateNewPrivateChat");

    NotifyCreateNewPrivateChatEvent();
    ~NotifyCreateNewPrivateChatEvent() override;
};

} // namespace vz
