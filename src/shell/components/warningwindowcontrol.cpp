#include "warningwindowcontrol.h"

namespace vz {

WarningWindowControl::WarningWindowControl(QQuickItem *parent) : BaseWindowControl(parent) {}

WarningWindowControl::~WarningWindowControl() = default;

QUrl WarningWindowControl::iconWarning()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Shell/Components/images/iconWarning.png"));
}

void WarningWindowControl::partsReady()
{
    BaseWindowControl::partsReady();
    setSkinState(QStringLiteral("warning"));
}

void WarningWindowControl::itemChange(ItemChange change, const ItemChangeData &value)
{
    BaseWindowControl::itemChange(change, value);
    // The box keeps its look whatever its enabled flag does.
    if (change == ItemEnabledHasChanged && isViewComplete())
        setSkinState(QStringLiteral("warning"));
}

} // namespace vz
