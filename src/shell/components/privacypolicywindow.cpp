#include "privacypolicywindow.h"

namespace vz {

PrivacyPolicyWindow::PrivacyPolicyWindow(QQuickItem *parent) : UiItem(parent) {}

PrivacyPolicyWindow::~PrivacyPolicyWindow() = default;

void PrivacyPolicyWindow::okTapped()
{
    dispatchEvent(EVENT_ONOK);
}

} // namespace vz
