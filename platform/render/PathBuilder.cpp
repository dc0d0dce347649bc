/*
 * Builds a rounded-rectangle path from four quarter-circle corner arcs, or a plain rectangle when
 * the radius is not positive.
 */
#include "platform/render/PathBuilder.h"

#include <algorithm>
#include <numbers>

namespace render {

void addRoundedRect(cairo_t* cr, const ui::Rect& rect, double radius)
{
    // A 40x10 rect with radius 8 gets r = 5, so the two short ends become semicircles.
    double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double kQuarter = std::numbers::pi / 2;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // Otherwise the first arc would be joined by a line from the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kQuarter, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kQuarter);
    cairo_arc(cr, x0 + r, y1 - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr, x0 + r, y0 + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

} // namespace render
