#include "deviceproperties.h"

namespace vz {

DeviceProperties::DeviceProperties(QObject *parent) : DeviceProperties(Values{}, parent) {}

DeviceProperties::DeviceProperties(const Values &values, QObject *parent)
    : QObject(parent), m_values(values)
{}

DeviceProperties::~DeviceProperties() = default;

void DeviceProperties::setScreenWidth(double width)
{
    if (width == m_screenWidth)
        return;
    m_screenWidth = width;
    Q_EMIT ScreenWidthChanged();
}

} // namespace vz
