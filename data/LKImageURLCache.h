#pragma once

#include "platform/net/URLCache.h"

#include <memory>

// The URL cache of chapter page images, which start-up also installs as the process-wide URL
// cache. Every entry stored through it carries its store date (seconds since 1970) in its user
// info under kExpirationKey; nothing reads the stamp back and entries never expire through it.
class LKImageURLCache : public net::URLCache {
public:
    static constexpr const char* kExpirationKey = "LumekoImageURLCacheExpiration";
    static constexpr std::uint64_t kMemoryCapacity = 0x1400000; // 20 MiB
    static constexpr std::uint64_t kDiskCapacity = 0x6400000;   // 100 MiB
    static constexpr const char* kDiskPath = "LKImageURLCache";

    // The shared cache, made on the first call (in the home that is current then).
    static std::shared_ptr<LKImageURLCache> standardURLCache();
    // Drops the shared cache, so that the next standardURLCache() makes a new one over the
    // folder of the home that is current then, as a restart of the application would.
    static void resetStandardURLCache();

    LKImageURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::filesystem::path& diskPath);

    void storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request) override;
    void removeAllImageCache();

    // The answer a connection delegate would give: the same entry, kept in memory only.
    net::CachedURLResponse willCacheResponse(const net::CachedURLResponse& response) const;
};
