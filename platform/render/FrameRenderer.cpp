#include "platform/render/FrameRenderer.h"

#include "platform/ui/View.h"

#include <cmath>
#include <vector>
#include <utility>

namespace render {

namespace {

void clipTo(cairo_t* cr, const cairo_region_t* region)
{
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

bool hasSize(cairo_surface_t* surface, int width, int height)
{
    return surface && cairo_image_surface_get_width(surface) == width &&
           cairo_image_surface_get_height(surface) == height;
}

void addRows(cairo_region_t* rows, const cairo_rectangle_int_t& rect, int width)
{
    cairo_rectangle_int_t row{0, rect.y, width, rect.height};
    cairo_region_union_rectangle(rows, &row);
}

// The rows of the canvas to repaint for `damage`. Cairo draws an edge that a clip's left side
// cuts through (a curve, a turned rectangle) and a picture sampled between pixels that any side
// of a clip cuts through a shade differently than it draws them whole; so whole rows are
// repainted, and with them all the rows of each sampled picture they touch. What is painted
// then matches a frame painted whole, pixel for pixel.
RegionPtr rowsToRepaint(const cairo_region_t* damage, const std::vector<cairo_rectangle_int_t>& sampled, int width,
                        int height)
{
    RegionPtr rows(cairo_region_create());
    for (int i = 0; i < cairo_region_num_rectangles(damage); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
        addRows(rows.get(), r, width);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& area : sampled) {
            cairo_rectangle_int_t row = DeviceRect::intersect({0, area.y, width, area.height}, {0, 0, width, height});
            if (DeviceRect::isEmpty(row) ||
                cairo_region_contains_rectangle(rows.get(), &row) != CAIRO_REGION_OVERLAP_PART) {
                continue;
            }
            cairo_region_union_rectangle(rows.get(), &row);
            grew = true;
        }
    }
    return rows;
}

} // namespace

cairo_surface_t* FrameRenderer::render(const ui::View& root, double scale)
{
    ui::Size size = root.bounds().size;
    int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    if (!hasSize(m_front.get(), width, height)) invalidate();
    RegionPtr damage = m_tracker.collect(root, scale, width, height, m_painter.movingViews());
    std::vector<DamageTracker::Shift> shifts;
    if (m_fullFrame) {
        cairo_rectangle_int_t all{0, 0, width, height};
        damage.reset(cairo_region_create_rectangle(&all));
    } else {
        shifts = m_tracker.shifts();
    }
    m_fullFrame = false;
    cairo_region_get_extents(damage.get(), &m_lastDamage);
    if (cairo_region_is_empty(damage.get()) && shifts.empty()) {
        m_stats = {};
        m_stats.inMotion = m_tracker.inMotion();
        return m_front.get();
    }
    prepareBack(width, height, shifts);
    RegionPtr rows = rowsToRepaint(damage.get(), m_tracker.sampledAreas(), width, height);
    paint(root, scale, rows.get());
    m_stats = m_painter.stats();
    m_stats.inMotion = m_stats.inMotion || m_tracker.inMotion();
    std::swap(m_front, m_back);
    // The other frame differs wherever pixels were painted or moved.
    for (const auto& shift : shifts) cairo_region_union_rectangle(rows.get(), &shift.kept);
    m_frontDamage = std::move(rows);
    return m_front.get();
}

void FrameRenderer::prepareBack(int width, int height, const std::vector<DamageTracker::Shift>& shifts)
{
    bool fresh = !hasSize(m_back.get(), width, height);
    if (fresh) m_back.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (!hasSize(m_front.get(), width, height)) return;
    // The back frame is one frame behind: it takes what the front one painted (all of it if
    // the back is new), except where scrolled pixels are moved into it straight from the front.
    cairo_rectangle_int_t all{0, 0, width, height};
    RegionPtr behind(!fresh && m_frontDamage ? cairo_region_copy(m_frontDamage.get()) : cairo_region_create_rectangle(&all));
    for (const auto& shift : shifts) cairo_region_subtract_rectangle(behind.get(), &shift.kept);
    ContextPtr cr(cairo_create(m_back.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    {
        SavedState saved(cr.get());
        clipTo(cr.get(), behind.get());
        cairo_set_source_surface(cr.get(), m_front.get(), 0, 0);
        cairo_paint(cr.get());
    }
    for (const auto& shift : shifts) {
        SavedState saved(cr.get());
        cairo_rectangle(cr.get(), shift.kept.x, shift.kept.y, shift.kept.width, shift.kept.height);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), m_front.get(), shift.dx, shift.dy);
        cairo_paint(cr.get());
    }
}

void FrameRenderer::paint(const ui::View& root, double scale, const cairo_region_t* damage)
{
    // What no opaque view covers is cleared; the rest is painted over anyway.
    m_painter.setClearsUncovered(true);
    m_painter.setPreviousFrame(m_front.get());
    m_painter.paint(m_back.get(), root, scale, damage);
    m_painter.setPreviousFrame(nullptr);
    cairo_surface_flush(m_back.get());
}

} // namespace render
