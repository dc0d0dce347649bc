#include "platform/kit/WebImageMemoryCache.h"

#include "platform/ui/Image.h"

namespace kit {

WebImageMemoryCache::WebImageMemoryCache(std::size_t capacityBytes) : m_capacity(capacityBytes) {}

std::shared_ptr<ui::Image> WebImageMemoryCache::image(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return it->second->image;
}

void WebImageMemoryCache::store(const std::string& key, std::shared_ptr<ui::Image> image)
{
    if (auto it = m_index.find(key); it != m_index.end()) remove(it->second);
    if (!image) return;
    std::size_t bytes = image->byteCount();
    if (bytes > m_capacity) return;
    while (!m_entries.empty() && m_totalBytes + bytes > m_capacity) remove(std::prev(m_entries.end()));
    m_entries.push_front(Entry{key, std::move(image), bytes});
    m_index[key] = m_entries.begin();
    m_totalBytes += bytes;
}

void WebImageMemoryCache::remove(std::list<Entry>::iterator it)
{
    m_totalBytes -= it->bytes;
    m_index.erase(it->key);
    m_entries.erase(it);
}

void WebImageMemoryCache::removeAll()
{
    m_entries.clear();
    m_index.clear();
    m_totalBytes = 0;
}

} // namespace kit
