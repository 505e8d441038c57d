#pragma once

#include <QString>

namespace vz {

// What the room tells the media server about the device, and what it checks for the iOS
// warning at entry: the operating system's description (on iOS it names the device kind,
// "iPhone" or "iPad"), the runtime's version, the device's maker and the app's version.
struct DeviceFacts {
    QString operatingSystem;
    QString runtimeVersion;
    QString manufacturer;
    QString appVersion;

    // The facts the platform gives.
    static DeviceFacts fromPlatform();

    // "OS: <os> | Version: <runtime> | Manufact: <maker> | Screen: <width>x<height>".
    QString description(double screenWidth, double screenHeight) const;
    // A teacher on this device gets the iOS warning.
    bool isIosDevice() const;
};

} // namespace vz
