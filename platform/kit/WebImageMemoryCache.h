#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace ui {
class Image;
}

namespace kit {

// Decoded images by URL, bounded by their pixel bytes: storing past the capacity drops the
// images used longest ago. An image larger than the whole capacity is not kept. Main thread.
class WebImageMemoryCache {
public:
    explicit WebImageMemoryCache(std::size_t capacityBytes);

    // The image, which becomes the most recently used; null when it is not held.
    std::shared_ptr<ui::Image> image(const std::string& key);
    void store(const std::string& key, std::shared_ptr<ui::Image> image);
    void removeAll();

    std::size_t totalBytes() const { return m_totalBytes; }
    std::size_t capacityBytes() const { return m_capacity; }
    std::size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<ui::Image> image;
        std::size_t bytes = 0;
    };
    void remove(std::list<Entry>::iterator it);

    std::size_t m_capacity;
    std::size_t m_totalBytes = 0;
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

} // namespace kit
