#include "platform/render/ScaledImageCache.h"

#include "platform/render/ImageSurface.h"
#include "platform/ui/Image.h"

#include <iterator>

namespace render {

namespace {


std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

} // namespace

ScaledImageCache& ScaledImageCache::shared()
{
    static ScaledImageCache cache;
    return cache;
}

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
    std::lock_guard lock(m_mutex);
    Key key{image.get(), width, height};
    if (auto found = m_index.find(key); found != m_index.end()) {
        // An image freed and another made at the same address is a different picture.
        if (found->second->image.lock() == image) {
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return m_entries.front().surface.get();
        }
        drop(found->second);
    }
    SurfacePtr surface(cairo_image_surface_create(ImageSurface::formatOf(*image), width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    {
        SurfacePtr source = ImageSurface::wrap(*image);
        ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), static_cast<double>(width) / image->pixelWidth(),
                    static_cast<double>(height) / image->pixelHeight());
        cairo_set_source_surface(cr.get(), source.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(surface.get());
    m_bytes += bytesOf(width, height);
    m_entries.push_front(Entry{image, image.get(), width, height, std::move(surface)});
    m_index[key] = m_entries.begin();
    evict();
    return m_entries.front().surface.get();
}

void ScaledImageCache::drop(std::list<Entry>::iterator it)
{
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
