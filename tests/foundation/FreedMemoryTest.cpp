#include "platform/foundation/FreedMemory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>

namespace {

// Bytes the C library holds in blocks mapped on their own.
std::size_t mappedBytes() { return mallinfo2().hblkhd; }

// A decoded picture's worth of memory, written so that it is really taken.
std::unique_ptr<char[]> picture(std::size_t bytes)
{
    auto block = std::make_unique<char[]>(bytes);
    block[bytes - 1] = 1;
    return block;
}

TEST(FreedMemoryTest, LargeBlocksAreMappedOnTheirOwnAndGoBackWhenFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer brings its own allocator";
#endif
    foundation::FreedMemory::mapLargeBlocks();
    // A first large block freed would have raised the library's own threshold past the next.
    picture(8u << 20).reset();
    const std::size_t before = mappedBytes();

    auto page = picture(3u << 20);
    EXPECT_GE(mappedBytes(), before + (3u << 20)) << "a 3 MiB page is a mapping of its own";
    page.reset();
    EXPECT_EQ(mappedBytes(), before) << "and freeing it unmaps it";

    auto small = picture(16u << 10);
    EXPECT_EQ(mappedBytes(), before) << "small blocks stay in the heap";
    small.reset();
    foundation::FreedMemory::trim();
}

} // namespace
