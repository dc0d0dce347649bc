// A URL-cache entry file as it may be found on disk: foreign, truncated or damaged.

#include "platform/net/URLCacheEntryFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto decoded = net::URLCacheEntryFile::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    // A file that decodes is one the cache could have written: written again, it reads the same.
    auto again = net::URLCacheEntryFile::decode(net::URLCacheEntryFile::encode(decoded->key, decoded->entry));
    if (!again || again->key != decoded->key || again->entry.data() != decoded->entry.data()) __builtin_trap();
    return 0;
}
