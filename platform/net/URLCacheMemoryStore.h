#pragma once

#include "platform/net/CachedURLResponse.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace net {

// The memory part of a URL cache: entries by key, least recently used evicted first once the
// total cost passes the capacity. Not locked: URLCache serialises the calls.
class URLCacheMemoryStore {
public:
    using Entry = std::shared_ptr<const CachedURLResponse>;

    explicit URLCacheMemoryStore(std::uint64_t capacity) : m_capacity(capacity) {}

    // The entry, now the most recently used one; nullptr when absent.
    Entry find(const std::string& key);
    // An entry that alone exceeds the capacity is not kept (and replaces no older one).
    void put(const std::string& key, Entry entry);
    void remove(const std::string& key);
    void clear();

    std::uint64_t usage() const { return m_usage; }
    std::uint64_t capacity() const { return m_capacity; }

private:
    struct Slot {
        std::string key;
        Entry entry;
        std::uint64_t cost;
    };
    void evictToFit();

    std::uint64_t m_capacity;
    std::uint64_t m_usage = 0;
    std::list<Slot> m_order; // front: most recently used
    std::unordered_map<std::string, std::list<Slot>::iterator> m_index;
};

} // namespace net
