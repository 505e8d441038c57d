#include "errorwindowcontrol.h"

namespace vz {

ErrorWindowControl::ErrorWindowControl(QQuickItem *parent) : BaseWindowControl(parent) {}

ErrorWindowControl::~ErrorWindowControl() = default;

QUrl ErrorWindowControl::iconError()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Shell/Components/images/iconError.png"));
}

void ErrorWindowControl::partsReady()
{
    BaseWindowControl::partsReady();
    setSkinState(QStringLiteral("error"));
}

void ErrorWindowControl::itemChange(ItemChange change, const ItemChangeData &value)
{
    BaseWindowControl::itemChange(change, value);
    // The box keeps its look whatever its enabled flag does.
    if (change == ItemEnabledHasChanged && isViewComplete())
        setSkinState(QStringLiteral("error"));
}

} // namespace vz
