#pragma once

namespace vz {

// Asks the runtime to give back released memory at once when a reclamation is imminent
// (0 to 1; the room asks at 0.1 after a remote video closes and after a board or its strokes
// are cleared). C++ frees memory as it is released, so there is no collector to wake and the
// call does nothing; it stays so that the places which release large amounts say so.
void hintMemoryReclaim(double imminence = 0.1);

} // namespace vz
