#include "basewindowcontrol.h"

#include "commonuistyles.h"

namespace vz {

BaseWindowControl::BaseWindowControl(QQuickItem *parent)
    : UiItem(parent), m_backgroundAlpha(CommonUIStyles::BaseWindowAlpha)
{
    setSkinState(QStringLiteral("disabled"));
}

BaseWindowControl::~BaseWindowControl() = default;

void BaseWindowControl::setBackgroundAlpha(const qreal &value)
{
    if (m_backgroundAlpha == value)
        return;
    m_backgroundAlpha = value;
    Q_EMIT BackgroundAlphaChanged();
}

void BaseWindowControl::partsReady()
{
    UiItem::partsReady();
    m_contentGroup = partItem(QStringLiteral("contentGroup"));
    updateSkinState();
}

void BaseWindowControl::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged)
        updateSkinState();
}

void BaseWindowControl::updateSkinState()
{
    if (isViewComplete())
        setSkinState(isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
}

} // namespace vz
