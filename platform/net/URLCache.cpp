/*
 * Combines a memory store and a disk store, both keyed by the request's URL, behind one mutex.
 * Look-ups try memory first and copy disk hits into memory. Stores always go to memory; depending
 * on the storage policy, the entry is then either written to disk or removed from it. The shared
 * instance comes from the current environment, which is given a factory for a cache of 4 MiB in
 * memory and 20 MiB on disk in a relative URLCache folder.
 */
#include "platform/net/URLCache.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/net/URLCacheDiskStore.h"
#include "platform/net/URLCacheMemoryStore.h"

namespace net {

namespace {

constexpr std::uint64_t kDefaultMemoryCapacity = 4ull * 1024 * 1024;
constexpr std::uint64_t kDefaultDiskCapacity = 20ull * 1024 * 1024;
constexpr const char* kDefaultDiskPath = "URLCache";

} // namespace

// m_diskDirectory is declared before the stores, so it is already resolved when m_disk is built
// from it.
URLCache::URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::filesystem::path& diskPath)
    : m_diskDirectory(resolveDiskPath(diskPath)), m_memory(std::make_unique<URLCacheMemoryStore>(memoryCapacity)),
      m_disk(std::make_unique<URLCacheDiskStore>(m_diskDirectory, diskCapacity))
{
}

URLCache::~URLCache() = default;

std::filesystem::path URLCache::resolveDiskPath(const std::filesystem::path& diskPath)
{
    if (diskPath.is_absolute()) return diskPath;
    // For example, a relative "URLCache" resolves to the caches directory, then the
    // bundle-identifier folder, then URLCache.
    return foundation::Sandbox::cachesDirectory() /
           foundation::Settings::shared().value(foundation::Settings::kBundleIdentifier) / diskPath;
}

std::shared_ptr<URLCache> URLCache::shared()
{
    return foundation::Environment::current().service<URLCache>(
        [] { return std::make_shared<URLCache>(kDefaultMemoryCapacity, kDefaultDiskCapacity, kDefaultDiskPath); });
}

void URLCache::setShared(std::shared_ptr<URLCache> cache)
{
    foundation::Environment::current().set<URLCache>(std::move(cache));
}

std::shared_ptr<const CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (auto entry = m_memory->find(request.url())) return entry;
    auto entry = m_disk->read(request.url());
    // A disk hit is copied into memory so the next look-up for the same URL skips the file read.
    if (entry) m_memory->put(request.url(), entry);
    return entry;
}

void URLCache::storeCachedResponse(const CachedURLResponse& response, const URLRequest& request)
{
    // A response that may not be stored leaves both stores untouched, including any older entry
    // for the URL.
    if (response.storagePolicy() == CacheStoragePolicy::NotAllowed) return;
    // The copy is made before locking, so the mutex is not held while the response is copied.
    auto entry = std::make_shared<const CachedURLResponse>(response);
    std::lock_guard lock(m_mutex);
    m_memory->put(request.url(), entry);
    // Any other policy keeps the entry in memory only.
    if (response.storagePolicy() == CacheStoragePolicy::Allowed) {
        m_disk->write(request.url(), response);
    } else {
        m_disk->remove(request.url()); // an older copy on disk would outlive the newer one
    }
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_memory->remove(request.url());
    m_disk->remove(request.url());
}

void URLCache::removeAllCachedResponses()
{
    std::lock_guard lock(m_mutex);
    m_memory->clear();
    m_disk->removeAll();
}

std::uint64_t URLCache::memoryCapacity() const
{
    // The capacities are read without the lock, unlike the usage figures below.
    return m_memory->capacity();
}

std::uint64_t URLCache::diskCapacity() const
{
    return m_disk->capacity();
}

std::uint64_t URLCache::currentMemoryUsage() const
{
    std::lock_guard lock(m_mutex);
    return m_memory->usage();
}

std::uint64_t URLCache::currentDiskUsage() const
{
    std::lock_guard lock(m_mutex);
    return m_disk->usage();
}

} // namespace net
