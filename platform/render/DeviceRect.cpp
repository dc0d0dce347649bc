/*
 * Converts rectangles in points to whole device pixels and does integer rectangle arithmetic on
 * cairo_rectangle_int_t. touched() and covered() map the four corners through the matrix and take
 * their bounds, then round outward or inward with a small slack. Every result goes through
 * between(), so any rectangle without area comes back as kNothing. clipOf() reads a context's clip
 * in device space.
 */
#include "platform/render/DeviceRect.h"

#include "platform/render/CairoHandles.h"

#include <algorithm>
#include <cmath>

namespace render::DeviceRect {

namespace {

// A hair of tolerance, so that edges on whole pixels reached through fractions stay whole.
constexpr double kSlack = 1e-6;

// The slack lets 2.9999999 floor to 3 and 3.0000001 ceil to 3, so a whole edge reached through
// fractions is not pushed a pixel out.
int floorOf(double v) { return static_cast<int>(std::floor(v + kSlack)); }
int ceilOf(double v) { return static_cast<int>(std::ceil(v - kSlack)); }

struct Corners {
    double x0, y0, x1, y1;
};

// The device bounds of `rect`'s four corners under `m`.
Corners cornersOf(const cairo_matrix_t& m, const ui::Rect& rect)
{
    double xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    auto [x0, x1] = std::minmax_element(xs, xs + 4);
    auto [y0, y1] = std::minmax_element(ys, ys + 4);
    return {*x0, *y0, *x1, *y1};
}

Rect between(int left, int top, int right, int bottom)
{
    // Turns every empty result into kNothing, so disjoint intersections and inward-rounded slivers
    // all compare as the same.
    if (right <= left || bottom <= top) return kNothing;
    return {left, top, right - left, bottom - top};
}

} // namespace

bool isEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

bool same(const Rect& a, const Rect& b)
{
    // Empty rectangles all count as the same, wherever they sit.
    if (isEmpty(a) || isEmpty(b)) return isEmpty(a) && isEmpty(b);
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Rect intersect(const Rect& a, const Rect& b)
{
    return between(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.x + a.width, b.x + b.width),
                   std::min(a.y + a.height, b.y + b.height));
}

Rect unite(const Rect& a, const Rect& b)
{
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return between(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x + a.width, b.x + b.width),
                   std::max(a.y + a.height, b.y + b.height));
}

Rect inflate(const Rect& r, int by)
{
    if (isEmpty(r)) return r;
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Rect offset(const Rect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

Rect fromCorner(const Rect& from, const Rect& to)
{
    if (isEmpty(to)) return kNothing;
    return between(from.x, from.y, to.x + to.width, to.y + to.height);
}

bool upright(const cairo_matrix_t& m) { return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0; }

Rect touched(const cairo_matrix_t& m, const ui::Rect& rect)
{
    if (rect.isEmpty()) return kNothing;
    Corners c = cornersOf(m, rect);
    // Rounds outward: device x from 0.5 to 2.5 gives pixels 0 to 3, a width of 3.
    return between(floorOf(c.x0), floorOf(c.y0), ceilOf(c.x1), ceilOf(c.y1));
}

Rect covered(const cairo_matrix_t& m, const ui::Rect& rect)
{
    if (rect.isEmpty() || !upright(m)) return kNothing;
    Corners c = cornersOf(m, rect);
    // Rounds inward: the same 0.5 to 2.5 gives pixels 1 to 2, a width of 1, and a span under one
    // pixel gives nothing.
    return between(ceilOf(c.x0), ceilOf(c.y0), floorOf(c.x1), floorOf(c.y1));
}

Rect clipOf(cairo_t* cr)
{
    SavedState saved(cr);
    // Under the identity matrix the clip extents come back in device pixels, and the saved state
    // restores the caller's matrix afterwards.
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    auto left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return between(left, top, static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
}

} // namespace render::DeviceRect
