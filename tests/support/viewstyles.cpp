#include "support/viewstyles.h"

#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceclassifier.h"

namespace vz::test {

void applyStartupStyles(const DeviceProperties &profile, QSize screen)
{
    const auto sizes = DeviceClassifier::baseSizes(profile, screen.width(), screen.height());
    CommonUIStyles *styles = CommonUIStyles::Instance();
    styles->setBaseFontSize(sizes.fontSize);
    styles->setBaseElementSpacing(sizes.elementSpacing);
    styles->setBaseElementScale(sizes.elementScale);
}

void resetStyles()
{
    CommonUIStyles *styles = CommonUIStyles::Instance();
    styles->setBaseFontSize(CommonUIStyles::InitialFontSize);
    styles->setBaseElementSpacing(CommonUIStyles::InitialElementSpacing);
    styles->setBaseElementScale(CommonUIStyles::InitialElementScale);
}

} // namespace vz::test
