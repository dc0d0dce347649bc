/*
 * Keeps a mutex-guarded map of registered caches with their charged bytes and a running total. It
 * makes room for a charge by repeatedly calling the largest cache's eviction callback outside the
 * lock. The callback's own release is what lowers the total between attempts.
 */
#include "platform/ui/DecodedImageBudget.h"

#include <algorithm>
#include <set>

namespace ui {

DecodedImageBudget& DecodedImageBudget::shared()
{
    static auto* budget = new DecodedImageBudget();
    return *budget;
}

DecodedImageBudget::CacheId DecodedImageBudget::addCache(Evict evict)
{
    std::lock_guard lock(m_mutex);
    CacheId id = m_nextId++;
    m_caches.emplace(id, Cache{std::move(evict), 0});
    return id;
}

void DecodedImageBudget::removeCache(CacheId id)
{
    std::lock_guard lock(m_mutex);
    auto found = m_caches.find(id);
    if (found == m_caches.end()) return;
    m_total -= found->second.bytes;
    m_caches.erase(found);
}

bool DecodedImageBudget::charge(CacheId id, std::size_t bytes)
{
    std::set<CacheId> exhausted;
    for (;;) {
        Evict evict;
        CacheId victim = 0;
        {
            std::lock_guard lock(m_mutex);
            auto charged = m_caches.find(id);
            // An unknown cache, or a single image larger than the whole capacity, fails at once
            // without evicting anything.
            if (charged == m_caches.end() || bytes > m_capacity) return false;
            if (m_total + bytes <= m_capacity) {
                m_total += bytes;
                charged->second.bytes += bytes;
                return true;
            }
            std::size_t most = 0;
            for (const auto& [cacheId, cache] : m_caches) {
                if (cache.bytes > most && !exhausted.count(cacheId)) {
                    most = cache.bytes;
                    victim = cacheId;
                }
            }
            // Gives up when no cache that is still eligible holds any bytes.
            if (most == 0) return false;
            evict = m_caches.at(victim).evict;
        }
        // A failed eviction excludes that cache for the rest of this charge; a successful one
        // loops to recheck the total, since the callback ran without the lock.
        if (!evict || !evict()) exhausted.insert(victim);
    }
}

void DecodedImageBudget::release(CacheId id, std::size_t bytes)
{
    std::lock_guard lock(m_mutex);
    auto found = m_caches.find(id);
    if (found == m_caches.end()) return;
    // Clamped so that releasing too much cannot underflow the cache's count or the total.
    bytes = std::min(bytes, found->second.bytes);
    found->second.bytes -= bytes;
    m_total -= bytes;
}

std::size_t DecodedImageBudget::totalBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

std::size_t DecodedImageBudget::capacity() const
{
    std::lock_guard lock(m_mutex);
    return m_capacity;
}

void DecodedImageBudget::setCapacity(std::size_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_capacity = bytes;
}

} // namespace ui
