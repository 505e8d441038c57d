#include "phoneproperties.h"

namespace vz {

namespace {
DeviceProperties::Values phoneValues()
{
    DeviceProperties::Values v;
    v.isPhone = true;
    v.bigPopupWidthFactor = 0.9;
    v.mediumPopupWidthFactor = 0.7;
    v.smallPopupWidthFactor = 0.6;
    v.bigPopupHeightFactor = 0.6;
    v.mediumPopupHeightFactor = 0.4;
    v.smallPopupHeightFactor = 0.2;
    v.fontSizeFactor = 0.054;
    v.elementSpacingFactor = 0.02;
    v.elementScaleFactor = 0.015;
    return v;
}
} // namespace

PhoneProperties::PhoneProperties(QObject *parent) : DeviceProperties(phoneValues(), parent) {}

PhoneProperties::~PhoneProperties() = default;

} // namespace vz
