#include "layoutcontroller.h"

#include "shell/app/main.h"
#include "shell/context/appcontext.h"
#include "uicontroller.h"

namespace vz::shell {

LayoutController::LayoutController(Main *main) : BaseController(main) {}

LayoutController::~LayoutController() = default;

void LayoutController::setLayout(const QString &layout)
{
    if (main->uiController)
        main->uiController->hideErrorMessages();
    AppContext::setCurrentLayout(layout);
}

void LayoutController::setLastBuildedLayout(const QString &layout)
{
    m_lastBuildedLayout = layout;
}

void LayoutController::showLastBuildedLayout()
{
    if (!m_lastBuildedLayout)
        return;
    const QString layout = *m_lastBuildedLayout;
    m_lastBuildedLayout.reset();
    setLayout(layout);
}

} // namespace vz::shell
