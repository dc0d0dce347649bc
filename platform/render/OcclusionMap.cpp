#include "platform/render/OcclusionMap.h"

#include "platform/render/ImagePainter.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace render {

namespace {

bool upright(const cairo_matrix_t& m) { return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0; }

cairo_rectangle_int_t intersect(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b)
{
    int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The device rectangle of a user-space rectangle under an upright matrix: the pixels it fully
// covers (`inner`) or every pixel it touches.
cairo_rectangle_int_t pixelsOf(const cairo_matrix_t& m, double x, double y, double width, double height, bool inner)
{
    double x0 = x, y0 = y, x1 = x + width, y1 = y + height;
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    // A hair of tolerance, so that edges on whole pixels reached through fractions stay whole.
    constexpr double kSlack = 1e-6;
    auto low = [&](double v) { return static_cast<int>(inner ? std::ceil(v - kSlack) : std::floor(v + kSlack)); };
    auto high = [&](double v) { return static_cast<int>(inner ? std::floor(v + kSlack) : std::ceil(v - kSlack)); };
    int left = low(std::min(x0, x1)), top = low(std::min(y0, y1));
    int right = high(std::max(x0, x1)), bottom = high(std::max(y0, y1));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The matrix of a subview's bounds, as the painter sets it up.
cairo_matrix_t subviewMatrix(const cairo_matrix_t& parent, const ui::View& view)
{
    ui::Rect bounds = view.presentationBounds();
    ui::Point center = view.presentationCenter();
    ui::AffineTransform t = view.presentationTransform();
    cairo_matrix_t m = parent;
    cairo_matrix_translate(&m, center.x, center.y);
    if (!t.isIdentity()) {
        cairo_matrix_t transform;
        cairo_matrix_init(&transform, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_matrix_multiply(&m, &transform, &m);
    }
    cairo_matrix_translate(&m, -bounds.midX(), -bounds.midY());
    return m;
}

bool opaqueBackground(const ui::View& view)
{
    ui::Color color = view.presentationBackgroundColor();
    return !color.isClear() && !color.isPattern() && color.alpha() >= 1.0 && view.layer().cornerRadius() <= 0;
}

// The rectangle an opaque picture fills in its view, if the view shows one as it is.
const std::shared_ptr<ui::Image>* opaquePicture(const ui::View& view)
{
    auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
    if (!imageView || dynamic_cast<const ui::Button*>(view.superview())) return nullptr;
    const auto& image = imageView->currentImage();
    if (!image || !image->isOpaque() || ViewContentPainter::templateTint(*imageView, *image)) return nullptr;
    return &image;
}

} // namespace

OcclusionMap::OcclusionMap() = default;

OcclusionMap::~OcclusionMap() { clear(); }

void OcclusionMap::clear()
{
    for (cairo_region_t* region : m_suffix) cairo_region_destroy(region);
    m_suffix.clear();
    m_occluders.clear();
    m_order.clear();
    m_next = 0;
}

void OcclusionMap::build(const ui::View& root, const cairo_matrix_t& matrix, const cairo_rectangle_int_t& canvas)
{
    clear();
    if (!root.isHidden()) visit(root, matrix, canvas);
    cairo_region_t* running = cairo_region_create();
    m_suffix.resize(m_occluders.size());
    for (std::size_t i = m_occluders.size(); i-- > 0;) {
        cairo_region_union_rectangle(running, &m_occluders[i].rect);
        m_suffix[i] = cairo_region_copy(running);
    }
    cairo_region_destroy(running);
}

void OcclusionMap::visit(const ui::View& view, const cairo_matrix_t& matrix, const cairo_rectangle_int_t& clip)
{
    int order = m_next++;
    m_order[&view] = order;
    // Whatever shows through, moves by a transition or is turned is no cover, nor is anything in it.
    bool solid = view.presentationAlpha() >= 1.0 && view.layer().runningTransitions().empty() && upright(matrix);
    if (!solid) return;
    ui::Rect bounds = view.presentationBounds();
    if (opaqueBackground(view)) add(order, false, matrix, bounds.x(), bounds.y(), bounds.width(), bounds.height(), clip);
    cairo_rectangle_int_t inner = clip;
    if (view.clipsToBounds()) {
        // Rounded corners clip more than the bounds; what lies inside them covers nothing sure.
        if (view.layer().cornerRadius() > 0) return;
        inner = intersect(clip, pixelsOf(matrix, bounds.x(), bounds.y(), bounds.width(), bounds.height(), false));
    }
    if (const auto* picture = opaquePicture(view)) {
        auto* imageView = static_cast<const ui::ImageView*>(&view);
        ui::Rect rect = ImagePainter::placement((*picture)->size(), bounds, imageView->contentMode());
        add(order, true, matrix, rect.x(), rect.y(), rect.width(), rect.height(), inner);
    }
    if (ViewContentPainter::subviewAlpha(view) < 1.0) return;
    for (const auto& sub : view.subviews()) {
        if (!sub->isHidden()) visit(*sub, subviewMatrix(matrix, *sub), inner);
    }
}

void OcclusionMap::add(int order, bool content, const cairo_matrix_t& matrix, double x, double y, double width,
                       double height, const cairo_rectangle_int_t& clip)
{
    cairo_rectangle_int_t rect = intersect(clip, pixelsOf(matrix, x, y, width, height, true));
    if (rect.width > 0 && rect.height > 0) m_occluders.push_back({order, content, rect});
}

const cairo_region_t* OcclusionMap::coverAfter(const ui::View& view, bool content) const
{
    auto found = m_order.find(&view);
    if (found == m_order.end()) return nullptr;
    auto key = std::make_tuple(found->second, content);
    auto it = std::upper_bound(m_occluders.begin(), m_occluders.end(), key, [](const auto& k, const Occluder& o) {
        return k < std::make_tuple(o.order, o.content);
    });
    if (it == m_occluders.end()) return nullptr;
    return m_suffix[static_cast<std::size_t>(it - m_occluders.begin())];
}

const cairo_region_t* OcclusionMap::coverOfAll() const { return m_suffix.empty() ? nullptr : m_suffix.front(); }

bool OcclusionMap::covers(const cairo_region_t* cover, const cairo_rectangle_int_t& rect)
{
    if (rect.width <= 0 || rect.height <= 0) return true;
    return cover && cairo_region_contains_rectangle(cover, &rect) == CAIRO_REGION_OVERLAP_IN;
}

bool OcclusionMap::deviceRect(cairo_t* cr, double x, double y, double width, double height, cairo_rectangle_int_t& out)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (!upright(m)) return false;
    out = pixelsOf(m, x, y, width, height, false);
    return true;
}

} // namespace render
