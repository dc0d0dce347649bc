#pragma once

#include <cairo.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace ui {
class View;
}

namespace render {

class Placement;

// Where, in device pixels, opaque views cover what is painted before them: opaque solid
// backgrounds without rounded corners, and opaque pictures that fill their view. Only views
// that show at full opacity, unmoved by anything but offsets and scaling, count; their cover
// is cut to the bounds of every clipping ancestor. The painter asks before filling a background
// or drawing a view's content, and skips what will be painted over anyway.
class OcclusionMap {
public:
    OcclusionMap();
    ~OcclusionMap();
    OcclusionMap(const OcclusionMap&) = delete;
    OcclusionMap& operator=(const OcclusionMap&) = delete;

    // Walks the tree as the painter will, from `root` within the device rectangle `canvas`.
    void build(const Placement& root, const cairo_rectangle_int_t& canvas);
    void clear();

    // What views painted after the background of `view` cover (`content`: after its content,
    // so its own picture does not hide itself); null when nothing does.
    const cairo_region_t* coverAfter(const ui::View& view, bool content) const;
    // What every view covers.
    const cairo_region_t* coverOfAll() const;

    // True when `rect` (in device pixels) lies wholly inside `cover`.
    static bool covers(const cairo_region_t* cover, const cairo_rectangle_int_t& rect);

private:
    struct Occluder {
        int order = 0;
        bool content = false;
        cairo_rectangle_int_t rect{};
    };
    void visit(const Placement& place, const cairo_rectangle_int_t& clip);
    void add(int order, bool content, const cairo_rectangle_int_t& rect, const cairo_rectangle_int_t& clip);

    std::unordered_map<const ui::View*, int> m_order;
    std::vector<Occluder> m_occluders;
    // The union of the occluders from each index to the end.
    std::vector<cairo_region_t*> m_suffix;
    int m_next = 0;
};

} // namespace render
