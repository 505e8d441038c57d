#include "documentpagercomponent.h"

namespace vz {

DocumentPagerComponent::DocumentPagerComponent(QQuickItem *parent) : UiItem(parent) {}

DocumentPagerComponent::~DocumentPagerComponent() = default;

void DocumentPagerComponent::quickHide()
{
    if (m_shown) {
        m_shown = false;
        Q_EMIT shownChanged();
    }
    setOpacity(0);
    setVisible(false);
}

} // namespace vz
