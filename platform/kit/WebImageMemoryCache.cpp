/*
 * Keeps decoded images in a list ordered by last use, with a hash index from key to list node, so
 * lookup, promotion and eviction from the tail each take constant time. Each stored image's bytes
 * are counted both in m_totalBytes and against the shared decoded-image budget. The budget calls
 * removeOldest when it needs room, and the destructor unregisters that callback.
 */
#include "platform/kit/WebImageMemoryCache.h"

#include "platform/ui/Image.h"

namespace kit {

WebImageMemoryCache::WebImageMemoryCache(std::size_t capacityBytes, ui::DecodedImageBudget& budget)
    : m_capacity(capacityBytes), m_budget(budget), m_budgetId(budget.addCache([this] { return removeOldest(); }))
{
}

WebImageMemoryCache::~WebImageMemoryCache() { m_budget.removeCache(m_budgetId); }

std::shared_ptr<ui::Image> WebImageMemoryCache::image(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    // splice moves the node to the front and leaves the iterator held in m_index valid.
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
    // A refusal returns with the old entry and the evictions above already gone, so the key is
    // absent.
    if (!m_budget.charge(m_budgetId, bytes)) return;
    m_entries.push_front(Entry{key, std::move(image), bytes});
    m_index[key] = m_entries.begin();
    m_totalBytes += bytes;
}

void WebImageMemoryCache::remove(std::list<Entry>::iterator it)
{
    m_budget.release(m_budgetId, it->bytes);
    m_totalBytes -= it->bytes;
    m_index.erase(it->key);
    m_entries.erase(it);
}

bool WebImageMemoryCache::removeOldest()
{
    if (m_entries.empty()) return false;
    remove(std::prev(m_entries.end()));
    return true;
}

void WebImageMemoryCache::removeAll()
{
    // Releases the whole total in one call instead of once per entry.
    m_budget.release(m_budgetId, m_totalBytes);
    m_entries.clear();
    m_index.clear();
    m_totalBytes = 0;
}

} // namespace kit
