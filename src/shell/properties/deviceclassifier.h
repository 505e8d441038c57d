#pragma once

#include <memory>

class QObject;

namespace vz {

class DeviceProperties;

// Chooses the device profile from the screen and derives the base sizes of the
// shared styles from it. Pure functions, so both sides of every threshold can
// be checked without a screen.
class DeviceClassifier {
public:
    enum class Kind { Phone, Tablet };

    // Devices whose screen diagonal is below this (in inches) are phones.
    static constexpr double kPhoneDiagonalLimitInches = 5.0;

    struct BaseSizes {
        int fontSize = 0;
        int elementSpacing = 0;
        int elementScale = 0;
    };

    // The screen diagonal in inches from the screen's two sides in device pixels
    // (the stage size, or the application's screen size when there is no stage)
    // and the application's density setting in dots per inch.
    static double diagonalInches(double widthPx, double heightPx, double dotsPerInch);

    // Under 5 inches a phone, anything else (5 included) a tablet. A density that
    // is not a positive finite number gives no usable diagonal: the device counts
    // as a tablet, the profile every other case falls into.
    static Kind classify(double widthPx, double heightPx, double dotsPerInch);

    // A new PhoneProperties or TabletProperties.
    static std::unique_ptr<DeviceProperties> makeProfile(Kind kind, QObject *parent = nullptr);

    // With M the shorter of the screen's sides (layout units): the base font size,
    // spacing and element scale are M times the profile's factors, each rounded up.
    static BaseSizes baseSizes(const DeviceProperties &profile, double screenWidth,
                               double screenHeight);
};

} // namespace vz
