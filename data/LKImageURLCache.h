#pragma once

#include "platform/kit/WebImageMemoryCache.h"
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
    // About six decoded 800 x 1200 pages: the rows in view and their neighbours.
    static constexpr std::size_t kDecodedPagesCapacity = 24u * 1024 * 1024;

    // The shared cache, made on the first call (in the home that is current then).
    static std::shared_ptr<LKImageURLCache> standardURLCache();
    // Drops the shared cache, so that the next standardURLCache() makes a new one over the
    // folder of the home that is current then, as a restart of the application would.
    static void resetStandardURLCache();

    LKImageURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::filesystem::path& diskPath);

    void storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request) override;
    // Removes every entry and every decoded page.
    void removeAllImageCache();

    // Pictures decoded from its entries at the size they are shown at, by URL text, so that a
    // page shown again is not decoded again (main thread).
    kit::WebImageMemoryCache& decodedPages() { return m_decodedPages; }

    // The answer a connection delegate would give: the same entry, kept in memory only.
    net::CachedURLResponse willCacheResponse(const net::CachedURLResponse& response) const;

private:
    kit::WebImageMemoryCache m_decodedPages{kDecodedPagesCapacity};
};
