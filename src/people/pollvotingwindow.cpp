#include "pollvotingwindow.h"

namespace vz {

PollVotingWindow::PollVotingWindow(QQuickItem *parent) : OverlayBaseComponent(parent) {}

PollVotingWindow::~PollVotingWindow()
{
    if (isShowing(panelKey()))
        setShowing(panelKey(), false);
}

void PollVotingWindow::openVotingPanel()
{
    setShowing(panelKey(), true);
    if (!m_votingPanelOpen) {
        m_votingPanelOpen = true;
        Q_EMIT votingPanelOpenChanged();
    }
}

void PollVotingWindow::closeVotingPanel()
{
    setShowing(panelKey(), false);
    if (m_votingPanelOpen) {
        m_votingPanelOpen = false;
        Q_EMIT votingPanelOpenChanged();
    }
}

} // namespace vz
