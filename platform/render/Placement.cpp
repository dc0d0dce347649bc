#include "platform/render/Placement.h"

#include "platform/render/ShadowPainter.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/View.h"

#include <cmath>

namespace render {

namespace {

// A transform this close to flattening the view shows nothing, and has no inverse to paint with.
constexpr double kFlat = 1e-9;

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
    if (!Placement::castsContentShadow(view)) return withShadow(area, view.layer(), bounds);
    // The shadow of the content follows all of it, a picture larger than the view included.
    double reach = ShadowPainter::reach(ShadowPainter::styleOf(view.layer()));
    return area.unionWith(area.insetBy(-reach, -reach));
}

// Whether everything the view draws lies within its bounds: it clips, or its content (a
// picture larger than the view), subviews and sublayers all fit (their own shadows and
// subviews aside).
bool staysWithin(const ui::View& view, const ui::Rect& bounds)
{
    if (view.clipsToBounds()) return true;
    auto inside = [&](const ui::Rect& frame) {
        return frame.minX() >= bounds.minX() && frame.minY() >= bounds.minY() && frame.maxX() <= bounds.maxX() &&
               frame.maxY() <= bounds.maxY();
    };
    if (!inside(ViewContentPainter::contentExtent(view, bounds))) return false;
    for (const auto& sub : view.subviews()) {
        if (!sub->isHidden() && !inside(sub->frame())) return false;
    }
    for (const auto& sublayer : view.layer().sublayers()) {
        if (!inside(sublayer->frame())) return false;
    }
    return true;
}

} // namespace

Placement::Placement(const ui::View& view, const ui::Rect& bounds) : m_view(&view), m_bounds(bounds) {}

Placement Placement::ofRoot(const ui::View& root, const cairo_matrix_t& origin)
{
    Placement place(root, root.presentationBounds());
    place.m_root = true;
    place.m_alpha = root.presentationAlpha();
    place.m_matrix = origin;
    cairo_matrix_translate(&place.m_matrix, -place.m_bounds.x(), -place.m_bounds.y());
    place.m_shows = !root.isHidden() && place.m_alpha > 0;
    place.measure();
    return place;
}

Placement Placement::ofSubview(const ui::View& view, const cairo_matrix_t& parent)
{
    Placement place(view, view.presentationBounds());
    if (view.isHidden()) return place;
    place.m_alpha = view.presentationAlpha();
    place.m_center = view.presentationCenter();
    place.m_transform = view.presentationTransform();
    const ui::AffineTransform& t = place.m_transform;
    place.m_shows = place.m_alpha > 0 && std::abs(t.a * t.d - t.b * t.c) >= kFlat;
    if (!place.m_shows) return place;
    // The same steps as enter() takes on a context, so that both arrive at the same numbers.
    place.m_matrix = parent;
    cairo_matrix_translate(&place.m_matrix, place.m_center.x, place.m_center.y);
    if (!t.isIdentity()) {
        cairo_matrix_t step;
        cairo_matrix_init(&step, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_matrix_multiply(&place.m_matrix, &step, &place.m_matrix);
    }
    cairo_matrix_translate(&place.m_matrix, -place.m_bounds.midX(), -place.m_bounds.midY());
    place.measure();
    return place;
}

void Placement::measure()
{
    if (!m_shows) return;
    m_box = DeviceRect::inflate(DeviceRect::touched(m_matrix, ownExtent(*m_view, m_bounds)), 1);
}

void Placement::enter(cairo_t* cr) const
{
    if (m_root) {
        cairo_translate(cr, -m_bounds.x(), -m_bounds.y());
        return;
    }
    cairo_translate(cr, m_center.x, m_center.y);
    if (!m_transform.isIdentity()) {
        cairo_matrix_t step;
        cairo_matrix_init(&step, m_transform.a, m_transform.b, m_transform.c, m_transform.d, m_transform.tx,
                          m_transform.ty);
        cairo_transform(cr, &step);
    }
    cairo_translate(cr, -m_bounds.midX(), -m_bounds.midY());
}

bool Placement::castsContentShadow(const ui::View& view)
{
    const ui::Layer& layer = view.layer();
    return ShadowPainter::casts(layer) && !layer.shadowPath() && view.presentationBackgroundColor().isClear();
}

int Placement::contentShadowReach() const
{
    if (!m_shows || !castsContentShadow(*m_view)) return 0;
    const cairo_matrix_t& m = m_matrix;
    double pixels = ShadowPainter::reach(ShadowPainter::styleOf(m_view->layer())) *
                    std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    return static_cast<int>(std::ceil(pixels)) + 1;
}

DeviceRect::Rect Placement::area() const
{
    if (!m_shows) return DeviceRect::kNothing;
    DeviceRect::Rect all = m_box;
    if (m_view->clipsToBounds()) return all;
    for (const auto& sub : m_view->subviews()) all = DeviceRect::unite(all, ofSubview(*sub, m_matrix).area());
    return DeviceRect::inflate(all, contentShadowReach());
}

DeviceRect::Rect Placement::areaOf(const ui::View& view, const ui::Rect& bounds, const cairo_matrix_t& matrix)
{
    Placement place(view, bounds);
    place.m_shows = true;
    place.m_matrix = matrix;
    place.measure();
    return place.area();
}

std::optional<ui::Rect> Placement::shadowedArea(const ui::View& view, const ui::Rect& bounds)
{
    // The view and its shadow's reach are all the content needs when nothing of it sticks out.
    if (!staysWithin(view, bounds)) return std::nullopt;
    double reach = ShadowPainter::reach(ShadowPainter::styleOf(view.layer()));
    return bounds.insetBy(-reach, -reach);
}

DeviceRect::Rect Placement::contentShadowGroup() const
{
    if (!m_shows || !castsContentShadow(*m_view)) return DeviceRect::kNothing;
    std::optional<ui::Rect> shadowed = shadowedArea(*m_view, m_bounds);
    return shadowed ? DeviceRect::touched(m_matrix, *shadowed) : area();
}

bool Placement::outside(const DeviceRect::Rect& clip) const
{
    if (!m_shows) return true;
    if (!DeviceRect::isEmpty(DeviceRect::intersect(m_box, clip))) return false;
    // What a clipping view holds stays within its bounds, and so within its box.
    if (m_view->clipsToBounds()) return true;
    // The shadow of the content reaches into the clip from subviews that lie outside it.
    DeviceRect::Rect reached = DeviceRect::inflate(clip, contentShadowReach());
    for (const auto& sub : m_view->subviews()) {
        if (!ofSubview(*sub, m_matrix).outside(reached)) return false;
    }
    return true;
}

} // namespace render
