/*
 * A least-recently-used cache of shared entries charged by cost: a list keeps recency order, and a
 * map from key to list iterator finds a slot without a search.
 */
#include "platform/net/URLCacheMemoryStore.h"

namespace net {

URLCacheMemoryStore::Entry URLCacheMemoryStore::find(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    // splice moves the node without invalidating the iterator stored in m_index.
    m_order.splice(m_order.begin(), m_order, it->second);
    return it->second->entry;
}

void URLCacheMemoryStore::put(const std::string& key, Entry entry)
{
    if (!entry) return;
    std::uint64_t cost = entry->cost();
    // Removing first keeps usage from counting the old entry twice; an entry too big for the
    // capacity therefore still drops the older one.
    remove(key);
    if (cost > m_capacity) return;
    m_order.push_front(Slot{key, std::move(entry), cost});
    m_index[key] = m_order.begin();
    m_usage += cost;
    evictToFit();
}

void URLCacheMemoryStore::remove(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return;
    m_usage -= it->second->cost;
    m_order.erase(it->second);
    m_index.erase(it);
}

void URLCacheMemoryStore::clear()
{
    m_order.clear();
    m_index.clear();
    m_usage = 0;
}

void URLCacheMemoryStore::evictToFit()
{
    while (m_usage > m_capacity && !m_order.empty()) {
        m_usage -= m_order.back().cost;
        // The index entry goes before pop_back, which destroys the key it is looked up by.
        m_index.erase(m_order.back().key);
        m_order.pop_back();
    }
}

} // namespace net
