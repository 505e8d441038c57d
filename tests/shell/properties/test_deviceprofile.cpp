#include "shell/properties/deviceclassifier.h"
#include "shell/properties/deviceproperties.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vz {
namespace {

using Kind = DeviceClassifier::Kind;

struct ScreenCase {
    const char *name;
    double widthPx;
    double heightPx;
    double dpi;
    Kind expected;
};

TEST(DeviceClassifier, ClassifiesByDiagonalAroundFiveInches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScreenCase cases[] = {
        {"960x640 at 240 is 4.81 in", 960, 640, 240, Kind::Phone},
        {"portrait stage gives the same diagonal", 640, 960, 240, Kind::Phone},
        {"800x480 at 160 is 5.83 in", 800, 480, 160, Kind::Tablet},
        {"640x480 at 160 is exactly 5 in", 640, 480, 160, Kind::Tablet},
        {"just under 5 in", 639.9, 480, 160, Kind::Phone},
        {"just over 5 in", 640.1, 480, 160, Kind::Tablet},
        {"5.48 in at 480 dpi", 2400, 1080, 480, Kind::Tablet},
        {"same pixels at 600 dpi is 4.39 in", 2400, 1080, 600, Kind::Phone},
        {"tablet pixels at a phone's density", 2048, 1536, 264, Kind::Tablet}, // 9.7 in
        {"small tablet", 1280, 800, 213, Kind::Tablet},                        // 7.09 in
        {"zero density", 960, 640, 0, Kind::Tablet},
        {"negative density", 960, 640, -240, Kind::Tablet},
        {"unknown density", 960, 640, nan, Kind::Tablet},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceClassifier::classify(c.widthPx, c.heightPx, c.dpi), c.expected) << c.name;
}

TEST(DeviceClassifier, DiagonalFromBothSides)
{
    EXPECT_NEAR(DeviceClassifier::diagonalInches(960, 640, 240), 4.807, 0.001);
    EXPECT_NEAR(DeviceClassifier::diagonalInches(800, 480, 160), 5.831, 0.001);
    EXPECT_DOUBLE_EQ(DeviceClassifier::diagonalInches(640, 480, 160), 5.0);
}

TEST(DeviceClassifier, MakesTheProfileOfTheKind)
{
    auto phone = DeviceClassifier::makeProfile(Kind::Phone);
    auto tablet = DeviceClassifier::makeProfile(Kind::Tablet);
    EXPECT_NE(qobject_cast<PhoneProperties *>(phone.get()), nullptr);
    EXPECT_NE(qobject_cast<TabletProperties *>(tablet.get()), nullptr);
    EXPECT_TRUE(phone->IsPhone());
    EXPECT_FALSE(tablet->IsPhone());
}

struct SizesCase {
    const char *name;
    Kind kind;
    double screenWidth;
    double screenHeight;
    DeviceClassifier::BaseSizes expected;
};

TEST(DeviceClassifier, BaseSizesFromTheShorterSideRoundedUp)
{
    const SizesCase cases[] = {
        {"phone, shorter side 640", Kind::Phone, 640, 960, {35, 13, 10}},
        {"phone in landscape", Kind::Phone, 960, 640, {35, 13, 10}},
        {"tablet, shorter side 768", Kind::Tablet, 1024, 768, {28, 8, 7}},
        // 750 x 0.036 is 26.999999999999996 in doubles: it must not become 28.
        {"tablet, products that are whole numbers", Kind::Tablet, 750, 1000, {27, 8, 7}},
        {"no screen yet", Kind::Phone, 0, 0, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        auto profile = DeviceClassifier::makeProfile(c.kind);
        const auto sizes = DeviceClassifier::baseSizes(*profile, c.screenWidth, c.screenHeight);
        EXPECT_EQ(sizes.fontSize, c.expected.fontSize) << c.name;
        EXPECT_EQ(sizes.elementSpacing, c.expected.elementSpacing) << c.name;
        EXPECT_EQ(sizes.elementScale, c.expected.elementScale) << c.name;
    }
}

struct ProfileRow {
    const char *property;
    double phone;
    double tablet;
    double base;
};

// Every value of the profiles, read through the meta-object as views do.
TEST(DeviceProperties, ValuesOfBothKindsAndTheBase)
{
    const ProfileRow rows[] = {
        {"IsPhone", 1, 0, 0},
        {"BigPopupWidthFactor", 0.9, 0.8, 0},
        {"MediumPopupWidthFactor", 0.7, 0.6, 0},
        {"SmallPopupWidthFactor", 0.6, 0.5, 0},
        {"BigPopupHeightFactor", 0.6, 0.5, 0},
        {"MediumPopupHeightFactor", 0.4, 0.4, 0},
        {"SmallPopupHeightFactor", 0.2, 0.2, 0},
        {"FontSizeFactor", 0.054, 0.036, 0},
        {"ElementSpacingFactor", 0.02, 0.01, 0},
        {"ElementScaleFactor", 0.015, 0.009, 0},
        {"GridHeight", 70, 70, 70},
        {"BaseDepth", 2000, 2000, 2000},
        {"AlmostMiddleDepth", 4000, 4000, 4000},
        {"MiddleDepth", 6000, 6000, 6000},
        {"AlmostTopDepth", 8000, 8000, 8000},
        {"TopDepth", 10000, 10000, 10000},
        {"ScreenWidth", 0, 0, 0},
    };
    PhoneProperties phone;
    TabletProperties tablet;
    DeviceProperties base;
    for (const auto &r : rows) {
        const QVariant p = phone.property(r.property);
        const QVariant t = tablet.property(r.property);
        const QVariant b = base.property(r.property);
        ASSERT_TRUE(p.isValid() && t.isValid() && b.isValid()) << r.property;
        EXPECT_DOUBLE_EQ(p.toDouble(), r.phone) << r.property;
        EXPECT_DOUBLE_EQ(t.toDouble(), r.tablet) << r.property;
        EXPECT_DOUBLE_EQ(b.toDouble(), r.base) << r.property;
    }
}

TEST(DeviceProperties, ScreenWidthIsTheOnlyWritableValue)
{
    PhoneProperties phone;
    QSignalSpy spy(&phone, &DeviceProperties::ScreenWidthChanged);
    EXPECT_TRUE(phone.setProperty("screenWidth", 640.0));
    EXPECT_DOUBLE_EQ(phone.ScreenWidth(), 640.0);
    EXPECT_EQ(spy.count(), 1);
    phone.setScreenWidth(640.0);
    EXPECT_EQ(spy.count(), 1) << "the same width announces nothing";

    EXPECT_FALSE(phone.setProperty("IsPhone", false));
    EXPECT_FALSE(phone.setProperty("FontSizeFactor", 1.0));
    EXPECT_TRUE(phone.IsPhone());
    EXPECT_DOUBLE_EQ(phone.FontSizeFactor(), 0.054);
}

} // namespace
} // namespace vz
