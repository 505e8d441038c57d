#include "tabletproperties.h"

namespace vz {

namespace {
DeviceProperties::Values tabletValues()
{
    DeviceProperties::Values v;
    v.isPhone = false;
    v.bigPopupWidthFactor = 0.8;
    v.mediumPopupWidthFactor = 0.6;
    v.smallPopupWidthFactor = 0.5;
    v.bigPopupHeightFactor = 0.5;
    v.mediumPopupHeightFactor = 0.4;
    v.smallPopupHeightFactor = 0.2;
    v.fontSizeFactor = 0.036;
    v.elementSpacingFactor = 0.01;
    v.elementScaleFactor = 0.009;
    return v;
}
} // namespace

TabletProperties::TabletProperties(QObject *parent) : DeviceProperties(tabletValues(), parent) {}

TabletProperties::~TabletProperties() = default;

} // namespace vz
