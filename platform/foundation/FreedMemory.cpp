#include "platform/foundation/FreedMemory.h"

#include <malloc.h>

#include <mutex>

namespace foundation {

void FreedMemory::mapLargeBlocks()
{
    static std::once_flag once;
    // Setting the threshold also stops the library from raising it by itself.
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes)); });
}

void FreedMemory::trim()
{
    malloc_trim(0);
}

} // namespace foundation
