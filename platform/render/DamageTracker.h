#pragma once

#include "platform/render/DeviceRect.h"
#include "platform/ui/Color.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ui {
class View;
}

namespace render {

class Placement;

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
//
// A scrolled view that shows only itself and its subviews where it lies (opaque, unblended,
// clipping) moved its pixels by whole device pixels: the tracker says so as a shift, and the
// frame moves those pixels instead of painting them again. Its subviews then compare where they
// are with where their old pixels moved to, and the strip that came into view is damaged.
class DamageTracker {
public:
    // The pixels of `kept` take the ones `dx`, `dy` away from them in the last frame.
    struct Shift {
        DeviceRect::Rect kept = DeviceRect::kNothing;
        int dx = 0;
        int dy = 0;
        // Whether the walk is still inside the scrolled view.
        bool open = true;
    };

    // The damage of `root` painted at `scale` on a canvas of `width` x `height` pixels.
    // `moving` are views whose look changes with time alone (they painted a motion last frame).
    RegionPtr collect(const ui::View& root, double scale, int width, int height,
                      const std::unordered_set<const ui::View*>& moving);
    // Whether some view on the way has animations running (the next frame differs even if
    // this one has nothing to paint yet).
    bool inMotion() const { return m_inMotion; }
    // Forgets the last frame, so the next collect damages everything the tree shows.
    void reset() { m_records.clear(); }
    // Where the last collect found views drawing pictures that cairo samples between pixels
    // (shadows, scaled or shifted pictures): those come out the same only when repainted whole.
    const std::vector<DeviceRect::Rect>& sampledAreas() const { return m_sampled; }
    // The pixels the last collect found moved by scrolls, in the order they are painted.
    const std::vector<Shift>& shifts() const { return m_shifts; }

    static constexpr int kMaxRectangles = 8;

private:
    struct Record {
        cairo_rectangle_int_t extent{};
        // What the view and its subviews drew, and where the content of its content's shadow
        // was painted (a change there changes the shadow throughout).
        DeviceRect::Rect all = DeviceRect::kNothing;
        DeviceRect::Rect shadowGroup = DeviceRect::kNothing;
        std::uint64_t stamp = 0;
        std::uint64_t order = 0;
        double alpha = 1;
        double subviewAlpha = 1;
        bool changing = false;
        std::uint64_t frame = 0;
        cairo_matrix_t matrix{};
        ui::Color background;
    };
    struct Walk {
        // Where what is drawn here can show.
        DeviceRect::Rect clip;
        // Within views that cast the shadow of their content: how far (in pixels) those shadows
        // reach together, where they may show, and what clips the content they are cast from.
        int shadowReach = 0;
        DeviceRect::Rect shadowClip = DeviceRect::kNothing;
        DeviceRect::Rect groupClip = DeviceRect::kUnbounded;
        // Inside a scrolled view: the pixels moved from the last frame and by how much.
        DeviceRect::Rect kept = DeviceRect::kUnbounded;
        int dx = 0;
        int dy = 0;
        // Whether what is drawn here reaches the frame unblended and uncovered by what the views
        // above it draw after their subviews, so that its pixels may be moved.
        bool shiftable = true;
    };

    // Returns the pixels the view and its subviews draw on.
    DeviceRect::Rect visit(const Placement& place, const Walk& walk);
    // Returns whether the view's subtree may show differently as a whole (the view was
    // redrawn, dims its subviews otherwise, or moved over or under other views).
    // `shifted`: the view is a scroll view that only moved its content (its own look is the same).
    bool note(const Placement& place, const cairo_rectangle_int_t& extent, const Walk& walk, bool shifted);
    // The shift of a scroll view whose content moved by whole pixels, its own look unchanged.
    std::optional<Shift> shiftOf(const Placement& place, const DeviceRect::Rect& extent, const Walk& walk) const;
    // Damages what a scrolled view shows outside the pixels it keeps.
    void damageExposed(const Placement& place, const DeviceRect::Rect& clip, const DeviceRect::Rect& kept);
    // Damages what a view painted over moved pixels showed there, and shows now.
    void damageOverShifts(const DeviceRect::Rect& was, const DeviceRect::Rect& extent);
    // Notes what the view and its subviews drew; damages all of it, then and now, when its
    // content's shadow is worked out from another area.
    void noteSubtree(const Placement& place, const DeviceRect::Rect& all, const Walk& walk);
    void addDamage(const cairo_rectangle_int_t& rect);
    // Notes where the view draws pictures that cairo samples; returns whether it draws any.
    bool noteSampling(const Placement& place, const DeviceRect::Rect& extent, bool subtreeSamples);

    std::unordered_map<const ui::View*, Record> m_records;
    std::vector<DeviceRect::Rect> m_sampled;
    std::vector<Shift> m_shifts;
    DeviceRect::Rect m_canvas = DeviceRect::kNothing;
    // Whether some view in the subtree being walked samples pictures.
    bool m_subtreeSamples = false;
    const std::unordered_set<const ui::View*>* m_moving = nullptr;
    cairo_region_t* m_damage = nullptr;
    std::uint64_t m_frame = 0;
    bool m_inMotion = false;
};

} // namespace render
