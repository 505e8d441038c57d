#pragma once

#include <QString>

namespace vz {

// Registers the cameras and microphones the manager hands out, with their shared capture
// objects: the device's own (Qt Multimedia) or our test source (two cameras, front and back,
// that draw their frame number, and one microphone playing a 440 Hz sine), chosen only by the
// "CaptureSource" setting. On a machine without capture devices both lists stay empty.
class CaptureBackend {
public:
    enum class Source { Devices, Test };

    static void install(Source source);
    // "test" gives the test source, anything else the devices.
    static Source sourceNamed(const QString &name);
};

} // namespace vz
