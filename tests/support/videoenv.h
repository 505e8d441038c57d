#pragma once

namespace vz::test {

// True when the binary runs on the X display for video views (VZ_VIDEO_DISPLAY, started by
// scripts/test): pictures are drawn through the RHI with Mesa's software OpenGL there. The
// views that show video skip their tests without it.
bool videoDisplayAvailable();

} // namespace vz::test
