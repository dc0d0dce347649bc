#include "platform/render/DamageTracker.h"

#include "platform/render/Painter.h"
#include "platform/render/ShadowPainter.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr cairo_rectangle_int_t kNothing{0, 0, 0, 0};

bool isEmpty(const cairo_rectangle_int_t& r) { return r.width <= 0 || r.height <= 0; }

bool operator==(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

cairo_rectangle_int_t unite(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b)
{
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

cairo_rectangle_int_t intersect(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b)
{
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return kNothing;
    return {x0, y0, x1 - x0, y1 - y0};
}

// The whole pixels `rect` touches under `m`, with one more all round for antialiased edges.
cairo_rectangle_int_t deviceBox(const cairo_matrix_t& m, const ui::Rect& rect)
{
    double xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    auto [x0, x1] = std::minmax_element(xs, xs + 4);
    auto [y0, y1] = std::minmax_element(ys, ys + 4);
    int left = static_cast<int>(std::floor(*x0)) - 1, top = static_cast<int>(std::floor(*y0)) - 1;
    return {left, top, static_cast<int>(std::ceil(*x1)) + 1 - left, static_cast<int>(std::ceil(*y1)) + 1 - top};
}

cairo_rectangle_int_t inflate(const cairo_rectangle_int_t& r, int by)
{
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

ui::Rect withShadow(const ui::Rect& area, const ui::Layer& layer, const ui::Rect& bounds)
{
    if (layer.shadowOpacity() <= 0) return area;
    double reach = ShadowPainter::reach(ShadowPainter::styleOf(layer));
    return area.unionWith(layer.shadowPath().value_or(bounds).insetBy(-reach, -reach));
}

// Where a layer's sublayers draw, in the layer's own space.
ui::Rect sublayersExtent(const ui::Layer& layer)
{
    ui::Rect area;
    for (const auto& sub : layer.sublayers()) {
        if (sub->isHidden() || sub->opacity() <= 0) continue;
        ui::Rect frame = sub->frame();
        ui::Rect bounds{0, 0, frame.width(), frame.height()};
        ui::Rect own = withShadow(bounds.unionWith(sublayersExtent(*sub)), *sub, bounds);
        area = area.unionWith(own.offsetBy(frame.x(), frame.y()));
    }
    return area;
}

// Where a view draws itself (its subviews aside), in its bounds' space.
ui::Rect ownExtent(const ui::View& view, const ui::Rect& bounds)
{
    ui::Rect area = ViewContentPainter::contentExtent(view, bounds).unionWith(sublayersExtent(view.layer()));
    if (!ShadowPainter::casts(view.layer())) return area;
    return withShadow(area, view.layer(), bounds);
}

} // namespace

RegionPtr DamageTracker::collect(const ui::View& root, double scale, int width, int height,
                                 const std::unordered_set<const ui::View*>& moving)
{
    ++m_frame;
    m_inMotion = false;
    m_moving = &moving;
    RegionPtr damage(cairo_region_create());
    m_damage = damage.get();
    cairo_rectangle_int_t canvas{0, 0, width, height};
    if (!root.isHidden() && root.presentationAlpha() > 0) {
        ui::Rect bounds = root.presentationBounds();
        Walk walk{};
        cairo_matrix_init_scale(&walk.matrix, scale, scale);
        cairo_matrix_translate(&walk.matrix, -bounds.x(), -bounds.y());
        walk.clip = canvas;
        visit(root, walk, true);
    }
    // Views that went away leave their place to what was beneath them.
    std::erase_if(m_records, [this](const auto& entry) {
        if (entry.second.frame == m_frame) return false;
        addDamage(entry.second.extent);
        return true;
    });
    cairo_region_intersect_rectangle(m_damage, &canvas);
    if (cairo_region_num_rectangles(m_damage) > kMaxRectangles) {
        cairo_rectangle_int_t all;
        cairo_region_get_extents(m_damage, &all);
        damage.reset(cairo_region_create_rectangle(&all));
    }
    m_damage = nullptr;
    m_moving = nullptr;
    return damage;
}

cairo_rectangle_int_t DamageTracker::visit(const ui::View& view, const Walk& walk, bool isRoot)
{
    if (view.isHidden()) return kNothing;
    if (view.hasRunningAnimations()) m_inMotion = true;
    double alpha = view.presentationAlpha();
    if (alpha <= 0) return kNothing;
    ui::Rect bounds = view.presentationBounds();
    Walk inner = walk;
    if (!isRoot) {
        ui::Point center = view.presentationCenter();
        ui::AffineTransform t = view.presentationTransform();
        if (std::abs(t.a * t.d - t.b * t.c) < 1e-9) return kNothing;
        if (bounds.isEmpty() ? view.clipsToBounds() : false) return kNothing;
        if (!bounds.isEmpty()) {
            ui::Rect local{-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height()};
            ui::Rect frame = t.applyToRect(local).offsetBy(center.x, center.y);
            if (ShadowPainter::casts(view.layer())) {
                double reach = ShadowPainter::reach(ShadowPainter::styleOf(view.layer()));
                frame = frame.insetBy(-reach, -reach);
            }
            if (isEmpty(intersect(deviceBox(walk.matrix, frame), walk.clip))) return kNothing;
        }
        cairo_matrix_t step;
        cairo_matrix_init(&step, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_matrix_t moved;
        cairo_matrix_init_translate(&moved, center.x, center.y);
        cairo_matrix_multiply(&moved, &step, &moved);
        cairo_matrix_translate(&moved, -bounds.midX(), -bounds.midY());
        cairo_matrix_multiply(&inner.matrix, &moved, &walk.matrix);
    }
    cairo_rectangle_int_t extent = intersect(deviceBox(inner.matrix, ownExtent(view, bounds)), walk.clip);
    if (walk.shadowReach > 0 && !isEmpty(extent)) {
        extent = unite(extent, intersect(inflate(extent, walk.shadowReach), walk.shadowClip));
    }
    bool wholeSubtree = note(view, extent, alpha);
    if (view.clipsToBounds()) inner.clip = intersect(walk.clip, deviceBox(inner.matrix, bounds));
    if (Painter::castsContentShadow(view)) {
        const cairo_matrix_t& m = inner.matrix;
        double pixels = ShadowPainter::reach(ShadowPainter::styleOf(view.layer())) * std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
        inner.shadowClip = walk.shadowReach > 0 ? unite(walk.shadowClip, walk.clip) : walk.clip;
        inner.shadowReach = std::max(walk.shadowReach, static_cast<int>(std::ceil(pixels)) + 1);
    }
    cairo_rectangle_int_t all = extent;
    for (const auto& sub : view.subviews()) all = unite(all, visit(*sub, inner, false));
    if (wholeSubtree) addDamage(all);
    return all;
}

bool DamageTracker::note(const ui::View& view, const cairo_rectangle_int_t& extent, double alpha)
{
    bool changing = view.hasRunningAnimations() || !view.layer().runningTransitions().empty() ||
                    m_moving->contains(&view);
    if (changing) m_inMotion = true;
    auto [it, added] = m_records.try_emplace(&view);
    Record& record = it->second;
    double subviewAlpha = ViewContentPainter::subviewAlpha(view);
    bool redrawn = added || record.stamp != view.displayStamp();
    if (redrawn || changing || record.changing || record.alpha != alpha || !(record.extent == extent)) {
        addDamage(record.extent);
        addDamage(extent);
    }
    // A view's redraw may change how its subviews show (a pressed button shades its picture).
    bool wholeSubtree = !added && (record.stamp != view.displayStamp() || record.subviewAlpha != subviewAlpha ||
                                   record.order != view.orderStamp());
    record = {extent, view.displayStamp(), view.orderStamp(), alpha, subviewAlpha, changing, m_frame};
    return wholeSubtree;
}

void DamageTracker::addDamage(const cairo_rectangle_int_t& rect)
{
    if (!isEmpty(rect)) cairo_region_union_rectangle(m_damage, &rect);
}

} // namespace render
