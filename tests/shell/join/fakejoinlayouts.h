#pragma once

#include "platform/time/timer.h"
#include "shell/context/appcontext.h"
#include "shell/join/joinflow.h"
#include "shell/join/joinlayouts.h"

#include <QStringList>

namespace vz::test {

// The layout controller's rules: setLayout hides the two error boxes first,
// then sets the current layout; the pending layout is shown once.
class FakeJoinLayouts : public JoinLayouts {
public:
    JoinFlow *flow = nullptr;
    QString pending;
    // Every setLayout, as "<layout>@<ms>".
    QStringList shown;

    void setLayout(const QString &layout) override
    {
        if (flow)
            flow->hideErrorMessages();
        AppContext::setCurrentLayout(layout);
        shown << QStringLiteral("%1@%2").arg(layout).arg(Timer::now());
    }
    void setLastBuildedLayout(const QString &layout) override { pending = layout; }
    void showLastBuildedLayout() override
    {
        if (pending.isEmpty())
            return;
        const QString layout = pending;
        pending.clear();
        setLayout(layout);
    }
};

} // namespace vz::test
