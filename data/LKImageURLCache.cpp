#include "data/LKImageURLCache.h"

#include <chrono>
#include <mutex>

namespace {

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<LKImageURLCache>& sharedCache()
{
    static std::shared_ptr<LKImageURLCache> cache;
    return cache;
}

} // namespace

std::shared_ptr<LKImageURLCache> LKImageURLCache::standardURLCache()
{
    std::lock_guard lock(sharedMutex());
    auto& cache = sharedCache();
    if (!cache) cache = std::make_shared<LKImageURLCache>(kMemoryCapacity, kDiskCapacity, kDiskPath);
    return cache;
}

void LKImageURLCache::resetStandardURLCache()
{
    std::shared_ptr<LKImageURLCache> previous; // released outside the lock
    std::lock_guard lock(sharedMutex());
    previous = std::move(sharedCache());
}

LKImageURLCache::LKImageURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity,
                                 const std::filesystem::path& diskPath)
    : net::URLCache(memoryCapacity, diskCapacity, diskPath)
{
}

void LKImageURLCache::storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request)
{
    nlohmann::json userInfo = response.userInfo().is_object() ? response.userInfo() : nlohmann::json::object();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    userInfo[kExpirationKey] = std::chrono::duration<double>(now).count();
    net::CachedURLResponse stamped(response.response(), response.sharedData(), std::move(userInfo),
                                   response.storagePolicy());
    net::URLCache::storeCachedResponse(stamped, request);
}

void LKImageURLCache::removeAllImageCache()
{
    removeAllCachedResponses();
}

net::CachedURLResponse LKImageURLCache::willCacheResponse(const net::CachedURLResponse& response) const
{
    return net::CachedURLResponse(response.response(), response.sharedData(), response.userInfo(),
                                  net::CacheStoragePolicy::AllowedInMemoryOnly);
}
