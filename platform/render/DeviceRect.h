#pragma once

#include "platform/ui/Geometry.h"

#include <cairo.h>

#include <climits>

namespace render {

// Rectangles of whole device pixels (cairo's integer rectangles), and the one rule by which a
// rectangle in points becomes one: the pixels it touches, or the pixels it covers whole. The
// painter, the occlusion map and the damage tracker all round through here, so that where one
// of them says a view draws, the others say so too.
namespace DeviceRect {

using Rect = cairo_rectangle_int_t;

inline constexpr Rect kNothing{0, 0, 0, 0};
// Larger than any canvas, with room to grow without overflowing.
inline constexpr Rect kUnbounded{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};

bool isEmpty(const Rect& r);
bool same(const Rect& a, const Rect& b);
Rect intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);
Rect inflate(const Rect& r, int by);
Rect offset(const Rect& r, int dx, int dy);
// From the top left corner of `from` to the bottom right corner of `to`.
Rect fromCorner(const Rect& from, const Rect& to);

// Whether the matrix keeps rectangles upright (scales and moves, without turning or mirroring).
bool upright(const cairo_matrix_t& m);
// Every pixel some part of `rect` (in the user space of `m`) falls on; nothing for an empty rect.
Rect touched(const cairo_matrix_t& m, const ui::Rect& rect);
// The pixels `rect` covers whole; nothing unless `m` is upright.
Rect covered(const cairo_matrix_t& m, const ui::Rect& rect);
// The pixels a context may paint: the extents of its clip.
Rect clipOf(cairo_t* cr);

} // namespace DeviceRect

} // namespace render
