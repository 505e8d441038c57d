#pragma once

#include "platform/events/event.h"

namespace vz {

// The iOS warning's "don't show again" box was tapped; carries its new state.
class DontShowIosWarningAgainCheck : public Event {
public:
    static inline const QString EVENT_DONTSHOWIOSWARNINGAGAIN =
        QStringLiteral("DontShowIosWarningAgainCheck");

    explicit DontShowIosWarningAgainCheck(bool checked);
    ~DontShowIosWarningAgainCheck() override;

    bool Checked() const { return m_checked; }

private:
    bool m_checked;
};

} // namespace vz
