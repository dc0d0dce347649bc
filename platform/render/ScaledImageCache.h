#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/DecodedImageBudget.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace ui {
class Image;
}

namespace render {

// Copies of images scaled down to the pixel size they are drawn at. Shrinking a large bitmap
// well takes a wide filter, far too slow to run for every frame; a list of covers scrolling
// by would redo it for each cover and frame. The copies are made once and dropped, oldest
// first, beyond a memory budget or when their image is gone. They also count against the
// process's budget of decoded images, which may make the cache drop its oldest copies when
// another cache needs room (between frames: every draw takes its copy anew).
class ScaledImageCache {
public:
    static constexpr std::size_t kBudgetBytes = 48u * 1024 * 1024;

    explicit ScaledImageCache(ui::DecodedImageBudget& budget = ui::DecodedImageBudget::shared());
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    static ScaledImageCache& shared();

    // A surface of `width` x `height` pixels showing the whole image; null when the image
    // is not shrunk at that size. An opaque image's copy is opaque (RGB24) too.
    cairo_surface_t* scaled(const std::shared_ptr<const ui::Image>& image, int width, int height);

    std::size_t entryCount() const;

private:
    struct Entry {
        std::weak_ptr<const ui::Image> image;
        const ui::Image* key = nullptr;
        int width = 0;
        int height = 0;
        // The shrunk copy, and a surface reading its pixels.
        std::shared_ptr<const ui::Image> copy;
        SurfacePtr surface;
    };

    using Key = std::tuple<const ui::Image*, int, int>;

    cairo_surface_t* lookUp(const Key& key, const std::shared_ptr<const ui::Image>& image);
    void evict();
    void drop(std::list<Entry>::iterator it);
    bool dropOldest();

    ui::DecodedImageBudget& m_budget;
    ui::DecodedImageBudget::CacheId m_budgetId;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
    std::map<Key, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
};

} // namespace render
