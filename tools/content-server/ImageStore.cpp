#include "tools/content-server/ImageStore.h"

#include "tools/content-server/Artwork.h"

namespace contentserver {

ImageStore::ImageStore(const Catalogue& catalogue, std::size_t capacityBytes)
    : m_catalogue(catalogue)
    , m_capacity(capacityBytes)
{
}

std::shared_ptr<const std::string> ImageStore::image(const std::string& key)
{
    {
        std::lock_guard lock(m_mutex);
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_recent.splice(m_recent.begin(), m_recent, found->second);
            return found->second->second;
        }
    }
    std::optional<ImageSpec> drawing = m_catalogue.imageSpec(key);
    if (!drawing)
        return nullptr;
    // Drawing happens outside the lock so that several pictures can be drawn at once; two requests
    // for the same new picture may both draw it, which costs time but gives the same bytes.
    auto bytes = std::make_shared<const std::string>(Artwork::jpeg(*drawing));
    if (bytes->empty())
        return nullptr;
    remember(key, bytes);
    return bytes;
}

void ImageStore::remember(const std::string& key, std::shared_ptr<const std::string> bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_index.count(key) || bytes->size() > m_capacity)
        return;
    m_bytes += bytes->size();
    m_recent.emplace_front(key, std::move(bytes));
    m_index[key] = m_recent.begin();
    while (m_bytes > m_capacity) {
        m_bytes -= m_recent.back().second->size();
        m_index.erase(m_recent.back().first);
        m_recent.pop_back();
    }
}

std::size_t ImageStore::cachedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

} // namespace contentserver
