#pragma once

#include "platform/net/CachedURLResponse.h"
#include "platform/net/URLRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

namespace net {

class URLCacheDiskStore;
class URLCacheMemoryStore;

// Responses kept by the URL of their request, in memory and on disk, each part with its own
// capacity and least-recently-used eviction. A stored entry is visible to look-ups as soon as
// storeCachedResponse returns; disk entries survive a restart. Safe to use from any thread.
class URLCache {
public:
    // A relative disk path is placed under the caches directory, in the folder named by the
    // bundle identifier (Library/Caches/<bundle id>/<path>); an absolute one is used as it is.
    URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::filesystem::path& diskPath);
    virtual ~URLCache();
    URLCache(const URLCache&) = delete;
    URLCache& operator=(const URLCache&) = delete;

    // The process-wide cache: a small default one until the app installs its own.
    static std::shared_ptr<URLCache> shared();
    static void setShared(std::shared_ptr<URLCache> cache);

    virtual std::shared_ptr<const CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
    virtual void storeCachedResponse(const CachedURLResponse& response, const URLRequest& request);
    void removeCachedResponseForRequest(const URLRequest& request);
    void removeAllCachedResponses();

    std::uint64_t memoryCapacity() const;
    std::uint64_t diskCapacity() const;
    std::uint64_t currentMemoryUsage() const;
    std::uint64_t currentDiskUsage() const;
    const std::filesystem::path& diskDirectory() const { return m_diskDirectory; }

    static std::filesystem::path resolveDiskPath(const std::filesystem::path& diskPath);

private:
    std::filesystem::path m_diskDirectory;
    mutable std::mutex m_mutex;
    std::unique_ptr<URLCacheMemoryStore> m_memory;
    std::unique_ptr<URLCacheDiskStore> m_disk;
};

} // namespace net
