#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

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

private:
    using Key = std::tuple<int, int, int, int, int>;
    cairo_surface_t* shapeMask(const Key& key, double workScale, const ui::Rect& rect, double cornerRadius,
                               double margin, double sigma);

    static constexpr std::size_t kMaxCachedMasks = 48;
    std::map<Key, SurfacePtr> m_masks;
    std::list<Key> m_lru;
};

} // namespace render
