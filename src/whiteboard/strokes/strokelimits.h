#pragma once

#include <QtGlobal>

namespace vz::strokelimits {

// Bounds on the values other participants send in strokes. A stroke carrying a value beyond
// one of them is dropped like a malformed one. They are far above anything a real board holds
// (page images and video frames are a few thousand pixels across), and keep one bad command
// from asking the layer for absurd amounts of drawing or memory.
inline constexpr double MaxCoordinate = 1e6;      // any position, width or height, in content units
inline constexpr double MaxLineWeight = 1000;     // content units
inline constexpr double MaxFontSize = 1000;       // content units
inline constexpr double MaxCounter = 1e9;         // keeps counter + 1 inside an int
inline constexpr double MaxSizeRatio = 1000;      // new size over drawn size, per axis, on a "size"
inline constexpr qsizetype MaxSegments = 20000;   // segments of one "paint" stroke
inline constexpr qsizetype MaxTextLength = 10000; // characters of one "letter"
inline constexpr qsizetype MaxStrokesPerBoard = 100000;

} // namespace vz::strokelimits
