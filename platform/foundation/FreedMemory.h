#pragma once

namespace foundation {

// Memory the process has freed, given back to the system. The C library keeps freed blocks
// for reuse, and after the first large one goes it raises the size it maps on its own to that
// block's size, so decoded pictures of several megabytes end up in its heap and stay there
// after they are freed.
class FreedMemory {
public:
    // Blocks of 128 KiB and more (a page's bytes, a decoded picture) are mapped on their own
    // from now on, so that freeing one unmaps it. Idempotent.
    static void mapLargeBlocks();
    // Hands the free memory at the top of every heap back to the system.
    static void trim();

    static constexpr unsigned long kLargeBlockBytes = 128 * 1024;
};

} // namespace foundation
