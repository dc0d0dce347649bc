#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

namespace render {

// Soft drop shadows. A shadow is blurred on a small offscreen mask (a shadow is soft, so a
// fraction of the screen's resolution is enough) and scaled back up when painted. Masks of
// plain shapes are kept, since the same bars and cells cast the same shadow every frame.
class ShadowPainter {
public:
    struct Style {
        ui::Color color = ui::Color::black();
        double opacity = 0;
        double radius = 0;
        ui::Size offset;
    };

    // Casts the shadow of a (rounded) rectangle given in the context's user space.
    void paintShape(cairo_t* cr, const ui::Rect& rect, double cornerRadius, const Style& style, double scale);
    // Casts the shadow of whatever `content` holds (a group popped from `cr`, in device space),
    // following the content's own transparency.
    void paintContent(cairo_t* cr, cairo_pattern_t* content, const Style& style, double scale);

    // How far a shadow reaches beyond its shape, in points.
    static double reach(const Style& style);
    // The shadow a view's layer casts, and whether it casts one at all.
    static Style styleOf(const ui::Layer& layer);
    static bool casts(const ui::Layer& layer) { return layer.shadowOpacity() > 0 && layer.shadowColor().alpha() > 0; }

private:
    // Sizes, corner and spread of a mask; for the mask of a content, a digest of its pixels.
    using Key = std::tuple<int, int, int, int, int, std::size_t>;
    cairo_surface_t* shapeMask(const Key& key, double workScale, const ui::Rect& rect, double cornerRadius,
                               double margin, double sigma);
    // The blurred mask of a content's transparency, made once for each look of the content.
    cairo_surface_t* contentMask(cairo_surface_t* source, double originX, double originY, double k, double margin,
                                 double sigma);
    cairo_surface_t* cached(const Key& key);
    cairo_surface_t* keep(const Key& key, SurfacePtr mask);

    static constexpr std::size_t kMaxCachedMasks = 48;
    std::map<Key, SurfacePtr> m_masks;
    std::list<Key> m_lru;
};

} // namespace render
