#include "platform/render/ScaledImageCache.h"

#include "platform/foundation/Environment.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageResampler.h"

#include <iterator>

namespace render {

namespace {


std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

} // namespace

ScaledImageCache& ScaledImageCache::shared()
{
    return *foundation::Environment::current().service<ScaledImageCache>();
}

ScaledImageCache::ScaledImageCache(ui::DecodedImageBudget& budget)
    : m_budget(budget), m_budgetId(budget.addCache([this] { return dropOldest(); }))
{
}

ScaledImageCache::~ScaledImageCache() { m_budget.removeCache(m_budgetId); }

std::size_t ScaledImageCache::entryCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

cairo_surface_t* ScaledImageCache::scaled(const std::shared_ptr<const ui::Image>& image, int width, int height)
{
    if (!image || width <= 0 || height <= 0) return nullptr;
    // Any shrink is kept: below three quarters a plain bilinear draw aliases, and above it a
    // page drawn a little smaller (800 pixels shown at 750) would be filtered afresh every frame.
    if (width >= image->pixelWidth() && height >= image->pixelHeight()) {
        return nullptr;
    }
    Key key{image.get(), width, height};
    {
        std::lock_guard lock(m_mutex);
        if (cairo_surface_t* found = lookUp(key, image)) return found;
    }
    auto copy = ui::ImageResampler::resampled(*image, width, height, image->scale());
    if (!copy) return nullptr;
    // Charged with no lock held: the budget may ask this very cache to drop its oldest copies.
    std::size_t bytes = bytesOf(width, height);
    if (!m_budget.charge(m_budgetId, bytes)) return nullptr;
    std::lock_guard lock(m_mutex);
    if (auto found = m_index.find(key); found != m_index.end()) drop(found->second);
    SurfacePtr surface = ImageSurface::wrap(*copy);
    m_bytes += bytes;
    m_entries.push_front(Entry{image, image.get(), width, height, std::move(copy), std::move(surface)});
    m_index[key] = m_entries.begin();
    evict();
    return m_entries.front().surface.get();
}

cairo_surface_t* ScaledImageCache::lookUp(const Key& key, const std::shared_ptr<const ui::Image>& image)
{
    auto found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    // An image freed and another made at the same address is a different picture.
    if (found->second->image.lock() == image) {
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return m_entries.front().surface.get();
    }
    drop(found->second);
    return nullptr;
}

bool ScaledImageCache::dropOldest()
{
    std::lock_guard lock(m_mutex);
    if (m_entries.empty()) return false;
    drop(std::prev(m_entries.end()));
    return true;
}

void ScaledImageCache::drop(std::list<Entry>::iterator it)
{
    m_budget.release(m_budgetId, bytesOf(it->width, it->height));
    m_bytes -= bytesOf(it->width, it->height);
    m_index.erase(Key{it->key, it->width, it->height});
    m_entries.erase(it);
}

void ScaledImageCache::evict()
{
    for (auto it = std::next(m_entries.begin()); it != m_entries.end();) {
        auto next = std::next(it);
        if (it->image.expired()) drop(it);
        it = next;
    }
    // The newest entry always stays: it is about to be drawn.
    while (m_bytes > kBudgetBytes && m_entries.size() > 1) drop(std::prev(m_entries.end()));
}

} // namespace render
