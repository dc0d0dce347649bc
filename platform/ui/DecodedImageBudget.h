#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

namespace ui {

// One bound on the decoded pixels every image cache of the process holds together. A cache
// charges an image's bytes before it keeps it and releases them when it lets the image go. A
// charge that would pass the capacity first makes the cache holding the most bytes drop its least
// recently used image, again and again, until the new image fits; when no cache has anything left
// to drop, the charge is refused and the image is not kept. Evictions run on the thread that
// charges, with no lock of the budget held, so a cache must charge without holding its own lock.
class DecodedImageBudget {
public:
    static constexpr std::size_t kDefaultCapacity = 256ull * 1024 * 1024;
    // Drops one image of the cache, releasing its bytes; false when the cache has none to drop.
    using Evict = std::function<bool()>;
    using CacheId = int;

    explicit DecodedImageBudget(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity) {}
    DecodedImageBudget(const DecodedImageBudget&) = delete;
    DecodedImageBudget& operator=(const DecodedImageBudget&) = delete;

    // The budget of the process, never destroyed (caches that outlive others release into it).
    static DecodedImageBudget& shared();

    CacheId addCache(Evict evict);
    // Forgets the cache and whatever it still had charged.
    void removeCache(CacheId id);
    bool charge(CacheId id, std::size_t bytes);
    void release(CacheId id, std::size_t bytes);

    std::size_t totalBytes() const;
    std::size_t capacity() const;
    void setCapacity(std::size_t bytes);

private:
    struct Cache {
        Evict evict;
        std::size_t bytes = 0;
    };

    mutable std::mutex m_mutex;
    std::map<CacheId, Cache> m_caches;
    CacheId m_nextId = 1;
    std::size_t m_total = 0;
    std::size_t m_capacity;
};

} // namespace ui
