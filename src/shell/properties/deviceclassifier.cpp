#include "deviceclassifier.h"

#include "phoneproperties.h"
#include "tabletproperties.h"

#include <algorithm>
#include <cmath>

namespace vz {

double DeviceClassifier::diagonalInches(double widthPx, double heightPx, double dotsPerInch)
{
    const double longSide = std::max(widthPx, heightPx) / dotsPerInch;
    const double shortSide = std::min(widthPx, heightPx) / dotsPerInch;
    return std::sqrt(longSide * longSide + shortSide * shortSide);
}

DeviceClassifier::Kind DeviceClassifier::classify(double widthPx, double heightPx,
                                                  double dotsPerInch)
{
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0)
        return Kind::Tablet;
    const double diagonal = diagonalInches(widthPx, heightPx, dotsPerInch);
    return diagonal < kPhoneDiagonalLimitInches ? Kind::Phone : Kind::Tablet;
}

std::unique_ptr<DeviceProperties> DeviceClassifier::makeProfile(Kind kind, QObject *parent)
{
    if (kind == Kind::Phone)
        return std::make_unique<PhoneProperties>(parent);
    return std::make_unique<TabletProperties>(parent);
}

DeviceClassifier::BaseSizes DeviceClassifier::baseSizes(const DeviceProperties &profile,
                                                        double screenWidth, double screenHeight)
{
    const double m = std::min(screenWidth, screenHeight);
    BaseSizes sizes;
    sizes.fontSize = static_cast<int>(std::ceil(m * profile.FontSizeFactor()));
    sizes.elementSpacing = static_cast<int>(std::ceil(m * profile.ElementSpacingFactor()));
    sizes.elementScale = static_cast<int>(std::ceil(m * profile.ElementScaleFactor()));
    return sizes;
}

} // namespace vz
