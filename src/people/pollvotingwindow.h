#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The poll voting overlay (the room view's pollVotingWindow). Besides the overlay base's
// reaction to its visibility, its voting panel counts as showing from the moment it opens
// until it starts closing.
class PollVotingWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool votingPanelOpen READ votingPanelOpen NOTIFY votingPanelOpenChanged)

public:
    explicit PollVotingWindow(QQuickItem *parent = nullptr);
    ~PollVotingWindow() override;

    bool votingPanelOpen() const { return m_votingPanelOpen; }
    void openVotingPanel();
    void closeVotingPanel();

Q_SIGNALS:
    void votingPanelOpenChanged();

private:
    const void *panelKey() const { return &m_votingPanelOpen; }
    bool m_votingPanelOpen = false;
};

} // namespace vz
