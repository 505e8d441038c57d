#include "platform/device/memoryhint.h"

namespace vz {

void hintMemoryReclaim(double imminence)
{
    // Nothing to collect: released memory has already gone back to the allocator.
    (void)imminence;
}

} // namespace vz
