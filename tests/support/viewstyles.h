#pragma once

#include <QSize>

namespace vz {
class DeviceProperties;
}

namespace vz::test {

// Sizes the common styles for a screen the way the application's start-up does
// (from the shorter side and the device profile).
void applyStartupStyles(const DeviceProperties &profile, QSize screen);
// Puts the common styles back to their values at load.
void resetStyles();

} // namespace vz::test
