#pragma once

#include "platform/ui/DecodedImageBudget.h"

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
// images used longest ago. An image larger than the whole capacity is not kept. Its images also
// count against the process's budget of decoded images, which may make it drop its oldest when
// another cache needs room, or refuse an image. Main thread.
class WebImageMemoryCache {
public:
    explicit WebImageMemoryCache(std::size_t capacityBytes,
                                 ui::DecodedImageBudget& budget = ui::DecodedImageBudget::shared());
    ~WebImageMemoryCache();
    WebImageMemoryCache(const WebImageMemoryCache&) = delete;
    WebImageMemoryCache& operator=(const WebImageMemoryCache&) = delete;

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
    bool removeOldest();

    std::size_t m_capacity;
    ui::DecodedImageBudget& m_budget;
    ui::DecodedImageBudget::CacheId m_budgetId;
    std::size_t m_totalBytes = 0;
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

} // namespace kit
