#pragma once

#include "platform/ui/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace ui {
class View;
}

namespace render {

struct RegionDeleter {
    void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

// Finds the device pixels of a view tree that look different from the last frame. It walks
// the tree as the painter does and remembers, for every view it would paint, where the view
// draws and the view's display stamp; a view that moved, changed its alpha, asked for a
// redraw, came or went, or is in motion damages where it was and where it is now, and the
// shadow that an ancestor casts of it; a redraw, or a new place among its siblings, takes
// its subviews along. The damage is a few rectangles: past a handful, their bounds.
class DamageTracker {
public:
    // The damage of `root` painted at `scale` on a canvas of `width` x `height` pixels.
    // `moving` are views whose look changes with time alone (they painted a motion last frame).
    RegionPtr collect(const ui::View& root, double scale, int width, int height,
                      const std::unordered_set<const ui::View*>& moving);
    // Whether some view on the way has animations running (the next frame differs even if
    // this one has nothing to paint yet).
    bool inMotion() const { return m_inMotion; }
    // Forgets the last frame, so the next collect damages everything the tree shows.
    void reset() { m_records.clear(); }

    static constexpr int kMaxRectangles = 8;

private:
    struct Record {
        cairo_rectangle_int_t extent{};
        std::uint64_t stamp = 0;
        std::uint64_t order = 0;
        double alpha = 1;
        double subviewAlpha = 1;
        bool changing = false;
        std::uint64_t frame = 0;
    };
    struct Walk {
        cairo_matrix_t matrix;
        cairo_rectangle_int_t clip;
        // Within a view that casts the shadow of its content: how far (in pixels) that
        // shadow reaches, and where it may show.
        int shadowReach = 0;
        cairo_rectangle_int_t shadowClip;
    };

    // Returns the pixels the view and its subviews draw on.
    cairo_rectangle_int_t visit(const ui::View& view, const Walk& walk, bool isRoot);
    // Returns whether the view's subtree may show differently as a whole (the view was
    // redrawn, dims its subviews otherwise, or moved over or under other views).
    bool note(const ui::View& view, const cairo_rectangle_int_t& extent, double alpha);
    void addDamage(const cairo_rectangle_int_t& rect);

    std::unordered_map<const ui::View*, Record> m_records;
    const std::unordered_set<const ui::View*>* m_moving = nullptr;
    cairo_region_t* m_damage = nullptr;
    std::uint64_t m_frame = 0;
    bool m_inMotion = false;
};

} // namespace render
