#pragma once

#include "basecontroller.h"
#include "shell/join/joinlayouts.h"

#include <QString>

#include <optional>

namespace vz::shell {

// Switches between the shell's named layouts and holds the one layout that the join flow has
// built but not yet shown (the pending layout), which is shown once.
class LayoutController : public BaseController, public JoinLayouts {
    Q_OBJECT
public:
    explicit LayoutController(Main *main);
    ~LayoutController() override;

    // Hides the link form's and the name form's error boxes, then shows `layout`.
    void setLayout(const QString &layout) override;
    // The pending layout; a later value replaces an earlier one.
    void setLastBuildedLayout(const QString &layout) override;
    // Shows the pending layout and forgets it; does nothing without one.
    void showLastBuildedLayout() override;

    const std::optional<QString> &lastBuildedLayout() const { return m_lastBuildedLayout; }

private:
    std::optional<QString> m_lastBuildedLayout;
};

} // namespace vz::shell
