#pragma once

#include "platform/events/event.h"

namespace vz {

// The help pop-up's "show on start-up" box was tapped; carries its new state.
class ShowOnStartupCheck : public Event {
public:
    static inline const QString EVENT_SHOWONSTART = QStringLiteral("ShowOnStartupCheck");

    explicit ShowOnStartupCheck(bool checked);
    ~ShowOnStartupCheck() override;

    bool Checked() const { return m_checked; }

private:
    bool m_checked;
};

} // namespace vz
