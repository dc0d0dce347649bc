#pragma once

#include "tools/content-server/Catalogue.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace contentserver {

// Hands out the JPEG bytes of catalogue images, drawing each one the first time it is asked for and
// keeping the most recently used ones in memory up to a byte bound.
class ImageStore {
public:
    static constexpr std::size_t kDefaultCapacity = 64u << 20;

    explicit ImageStore(const Catalogue& catalogue, std::size_t capacityBytes = kDefaultCapacity);

    // The bytes of the image a key names (the path under "/img/" without ".jpg"), or null when the
    // catalogue has no such image.
    std::shared_ptr<const std::string> image(const std::string& key);

    std::size_t cachedBytes() const;

private:
    using Entry = std::pair<std::string, std::shared_ptr<const std::string>>;

    void remember(const std::string& key, std::shared_ptr<const std::string> bytes);

    const Catalogue& m_catalogue;
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_recent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
};

} // namespace contentserver
