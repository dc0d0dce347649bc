/*
 * Keeps one shared page-image cache in the current environment, builds it with the fixed
 * capacities and folder name, and stamps every stored entry with its store time. Clearing removes
 * both the URL entries and the decoded pages.
 */
#include "data/LKImageURLCache.h"

#include "platform/foundation/Environment.h"

#include <chrono>
#include <mutex>

std::shared_ptr<LKImageURLCache> LKImageURLCache::standardURLCache()
{
    return foundation::Environment::current().service<LKImageURLCache>(
        [] { return std::make_shared<LKImageURLCache>(kMemoryCapacity, kDiskCapacity, kDiskPath); });
}

void LKImageURLCache::resetStandardURLCache()
{
    foundation::Environment::current().set<LKImageURLCache>(nullptr);
}

LKImageURLCache::LKImageURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity,
                                 const std::filesystem::path& diskPath)
    : net::URLCache(memoryCapacity, diskCapacity, diskPath)
{
}

void LKImageURLCache::storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request)
{
    // A user info that is not a JSON object, such as null, is replaced by an empty object, so the
    // key below can be set without failing on an array or scalar.
    nlohmann::json userInfo = response.userInfo().is_object() ? response.userInfo() : nlohmann::json::object();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Seconds since the system clock's epoch as a double. For example, 1.5 s after it, 1.5 is
    // stored, and any earlier stamp under the key is overwritten.
    userInfo[kExpirationKey] = std::chrono::duration<double>(now).count();
    // The entry is rebuilt rather than changed: response, data and storage policy stay the same,
    // and only the user info is replaced.
    net::CachedURLResponse stamped(response.response(), response.sharedData(), std::move(userInfo),
                                   response.storagePolicy());
    net::URLCache::storeCachedResponse(stamped, request);
}

void LKImageURLCache::removeAllImageCache()
{
    removeAllCachedResponses();
    // Decoded pages go as well, so a picture cannot still be shown from memory once its entry is
    // gone.
    m_decodedPages.removeAll();
}

net::CachedURLResponse LKImageURLCache::willCacheResponse(const net::CachedURLResponse& response) const
{
    // Only the storage policy differs from the given entry.
    return net::CachedURLResponse(response.response(), response.sharedData(), response.userInfo(),
                                  net::CacheStoragePolicy::AllowedInMemoryOnly);
}
