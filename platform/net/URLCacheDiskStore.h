#pragma once

#include "platform/net/CachedURLResponse.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace net {

// The disk part of a URL cache: one file per entry, named by the MD5 of its key, in one
// folder. The least recently used entries go first once the files pass the capacity; the order
// survives a restart through the files' modification times, which a hit refreshes. Not locked:
// URLCache serialises the calls.
class URLCacheDiskStore {
public:
    URLCacheDiskStore(std::filesystem::path directory, std::uint64_t capacity);

    // The entry, or nullptr when absent or unreadable (an unreadable file is deleted).
    std::shared_ptr<const CachedURLResponse> read(const std::string& key);
    // Returns false when the entry could not be written; an older copy is then gone too.
    bool write(const std::string& key, const CachedURLResponse& entry);
    void remove(const std::string& key);
    void removeAll();

    std::uint64_t usage();
    std::uint64_t capacity() const { return m_capacity; }
    const std::filesystem::path& directory() const { return m_directory; }

private:
    struct Item {
        std::uint64_t size = 0;
        std::uint64_t lastUse = 0;
    };
    void loadIndexIfNeeded();
    std::filesystem::path fileFor(const std::string& key) const;
    void remember(const std::string& key, std::uint64_t size);
    void forget(const std::string& key);
    void evictToFit();

    std::filesystem::path m_directory;
    std::uint64_t m_capacity;
    bool m_loaded = false;
    std::uint64_t m_usage = 0;
    std::uint64_t m_useCounter = 0;
    std::unordered_map<std::string, Item> m_items;
    std::map<std::uint64_t, std::string> m_byUse; // oldest first
};

} // namespace net
