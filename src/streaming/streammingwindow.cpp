#include "streammingwindow.h"

namespace vz {

StreammingWindow::StreammingWindow(QQuickItem *parent) : BaseLayoutWindow(parent)
{
    setSkinState(STATE_HORIZONTAL);
}

StreammingWindow::~StreammingWindow() = default;

void StreammingWindow::setNoStreamingsShown(bool shown)
{
    if (m_noStreamingsShown == shown)
        return;
    m_noStreamingsShown = shown;
    Q_EMIT noStreamingsShownChanged();
}

} // namespace vz
