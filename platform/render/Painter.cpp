#include "platform/render/Painter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/render/LayerPainter.h"
#include "platform/render/PathBuilder.h"
#include "platform/render/RippleEffect.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace render {

namespace {

// Whether everything the view draws lies within its bounds: it clips, or its subviews and
// sublayers all fit (their own shadows and subviews aside).
bool staysWithin(const ui::View& view, const ui::Rect& bounds)
{
    if (view.clipsToBounds()) return true;
    auto inside = [&](const ui::Rect& frame) {
        return frame.minX() >= bounds.minX() && frame.minY() >= bounds.minY() && frame.maxX() <= bounds.maxX() &&
               frame.maxY() <= bounds.maxY();
    };
    for (const auto& sub : view.subviews()) {
        if (!sub->isHidden() && !inside(sub->frame())) return false;
    }
    for (const auto& sublayer : view.layer().sublayers()) {
        if (!inside(sublayer->frame())) return false;
    }
    return true;
}

void applyViewTransform(cairo_t* cr, const ui::Rect& bounds, ui::Point center, const ui::AffineTransform& t)
{
    cairo_translate(cr, center.x, center.y);
    if (!t.isIdentity()) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -bounds.midX(), -bounds.midY());
}

// The device pixels the context may paint: its clip.
cairo_rectangle_int_t canvasOf(cairo_t* cr)
{
    SavedState saved(cr);
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    auto left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return {left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

PixelView pixelsOf(cairo_surface_t* surface)
{
    if (!surface) return {};
    cairo_surface_flush(surface);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
            cairo_image_surface_get_stride(surface) / 4};
}

} // namespace

bool Painter::castsContentShadow(const ui::View& view)
{
    const ui::Layer& layer = view.layer();
    return ShadowPainter::casts(layer) && !layer.shadowPath() && view.presentationBackgroundColor().isClear();
}

void Painter::paint(cairo_t* cr, const ui::View& root, double scale)
{
    m_cr = cr;
    m_scale = scale;
    m_stats = {};
    m_moving.clear();
    for (auto& [key, snapshot] : m_snapshots) snapshot.used = false;
    if (!root.isHidden()) {
        if (root.hasRunningAnimations()) m_stats.inMotion = true;
        SavedState saved(cr);
        ui::Rect bounds = root.presentationBounds();
        cairo_translate(cr, -bounds.x(), -bounds.y());
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        m_occlusion.build(root, matrix, canvasOf(cr));
        if (m_clearsUncovered) clearUncovered();
        double alpha = root.presentationAlpha();
        if (alpha > 0) paintView(root, bounds, alpha);
        m_occlusion.clear();
    } else if (m_clearsUncovered) {
        clearUncovered();
    }
    // A transition's picture of the old content lives as long as the transition runs.
    std::erase_if(m_snapshots, [](const auto& entry) { return !entry.second.used; });
    m_cr = nullptr;
}

void Painter::clearUncovered()
{
    cairo_rectangle_int_t canvas = canvasOf(m_cr);
    cairo_region_t* bare = cairo_region_create_rectangle(&canvas);
    if (const cairo_region_t* cover = m_occlusion.coverOfAll()) cairo_region_subtract(bare, cover);
    SavedState saved(m_cr);
    cairo_identity_matrix(m_cr);
    for (int i = 0; i < cairo_region_num_rectangles(bare); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(bare, i, &r);
        cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    }
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(m_cr);
    cairo_region_destroy(bare);
}

bool Painter::hidden(const ui::View& view, const ui::Rect& bounds, bool afterContent) const
{
    cairo_rectangle_int_t rect;
    if (!OcclusionMap::deviceRect(m_cr, bounds.x(), bounds.y(), bounds.width(), bounds.height(), rect)) return false;
    return OcclusionMap::covers(m_occlusion.coverAfter(view, afterContent), rect);
}

void Painter::paintSubview(const ui::View& view)
{
    if (view.isHidden()) return;
    if (view.hasRunningAnimations()) m_stats.inMotion = true;
    double alpha = view.presentationAlpha();
    if (alpha <= 0) return;
    ui::Rect bounds = view.presentationBounds();
    ui::Point center = view.presentationCenter();
    ui::AffineTransform transform = view.presentationTransform();
    if (isOffscreen(view, bounds, center, transform)) {
        ++m_stats.viewsSkipped;
        return;
    }
    SavedState saved(m_cr);
    applyViewTransform(m_cr, bounds, center, transform);
    paintView(view, bounds, alpha);
}

bool Painter::isOffscreen(const ui::View& view, const ui::Rect& bounds, ui::Point center,
                          const ui::AffineTransform& transform) const
{
    if (std::abs(transform.a * transform.d - transform.b * transform.c) < 1e-9) return true;
    if (bounds.isEmpty()) {
        // A view without a size still shows subviews that stick out of it, unless it clips.
        return view.clipsToBounds();
    }
    ui::Rect local{-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height()};
    ui::Rect frame = transform.applyToRect(local).offsetBy(center.x, center.y);
    if (ShadowPainter::casts(view.layer())) {
        double reach = ShadowPainter::reach(ShadowPainter::styleOf(view.layer()));
        frame = frame.insetBy(-reach, -reach);
    }
    double x0, y0, x1, y1;
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    return !frame.intersects({x0, y0, x1 - x0, y1 - y0});
}

void Painter::paintView(const ui::View& view, const ui::Rect& bounds, double alpha)
{
    ++m_stats.viewsPainted;
    auto transitions = view.layer().runningTransitions();
    if (!transitions.empty()) {
        m_stats.inMotion = true;
        paintWithTransition(view, bounds, alpha, transitions.back());
        return;
    }
    paintComposited(view, bounds, alpha);
}

void Painter::paintComposited(const ui::View& view, const ui::Rect& bounds, double alpha)
{
    const ui::Layer& layer = view.layer();
    bool shadow = ShadowPainter::casts(layer);
    // Without an outline of its own a shadow follows whatever the view shows.
    bool contentShadow = castsContentShadow(view);
    bool group = alpha < 1.0;
    if (group) cairo_push_group(m_cr);
    if (shadow && !contentShadow) {
        ui::Rect shape = layer.shadowPath().value_or(bounds);
        m_shadows.paintShape(m_cr, shape, layer.shadowPath() ? 0.0 : layer.cornerRadius(), ShadowPainter::styleOf(layer), m_scale);
    }
    if (contentShadow) {
        SavedState saved(m_cr);
        std::optional<ui::Rect> area = shadowedArea(view, bounds);
        PatternPtr content = paintShadowedBody(view, bounds, area);
        if (area) {
            cairo_rectangle(m_cr, area->x(), area->y(), area->width(), area->height());
            cairo_clip(m_cr);
        }
        m_shadows.paintContent(m_cr, content.get(), ShadowPainter::styleOf(layer), m_scale);
        cairo_set_source(m_cr, content.get());
        cairo_paint(m_cr);
    } else {
        paintBody(view, bounds);
    }
    if (group) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
}

std::optional<ui::Rect> Painter::shadowedArea(const ui::View& view, const ui::Rect& bounds)
{
    // A group is as large as the clip; the view and its shadow's reach are all it needs when
    // nothing of it sticks out, rather than the whole window.
    if (!staysWithin(view, bounds)) return std::nullopt;
    double reach = ShadowPainter::reach(ShadowPainter::styleOf(view.layer()));
    return bounds.insetBy(-reach, -reach);
}

PatternPtr Painter::paintShadowedBody(const ui::View& view, const ui::Rect& bounds, const std::optional<ui::Rect>& area)
{
    // The shadow follows all of the content, also where it falls outside the part of the
    // frame being repainted; so the content is painted whole, without that clip.
    SavedState saved(m_cr);
    cairo_reset_clip(m_cr);
    if (area) {
        cairo_rectangle(m_cr, area->x(), area->y(), area->width(), area->height());
        cairo_clip(m_cr);
    }
    cairo_push_group(m_cr);
    paintBody(view, bounds);
    return PatternPtr(cairo_pop_group(m_cr));
}

void Painter::paintBody(const ui::View& view, const ui::Rect& bounds)
{
    const ui::Layer& layer = view.layer();
    {
        SavedState clip(m_cr);
        if (view.clipsToBounds()) {
            addRoundedRect(m_cr, bounds, layer.cornerRadius());
            cairo_clip(m_cr);
        }
        ui::Color background = view.presentationBackgroundColor();
        if (!background.isClear() && hidden(view, bounds, false)) {
            ++m_stats.fillsCovered;
        } else {
            LayerPainter::fillBackground(m_cr, background, bounds, layer.cornerRadius());
        }
        for (const auto& sublayer : layer.sublayers()) LayerPainter::paintSublayer(m_cr, *sublayer, m_shadows, m_scale);
        if (!hidden(view, bounds, true)) ViewContentPainter::paint(m_cr, view, bounds, m_scale);
        paintSubviews(view);
        if (ViewContentPainter::paintOverlay(m_cr, view, bounds, m_scale)) {
            m_stats.inMotion = true;
            m_moving.insert(&view);
        }
    }
    LayerPainter::strokeBorder(m_cr, layer, bounds);
}

void Painter::paintSubviews(const ui::View& view)
{
    if (view.subviews().empty()) return;
    double alpha = ViewContentPainter::subviewAlpha(view);
    if (alpha < 1.0) cairo_push_group(m_cr);
    // A subview may remove itself while drawing is under way only through a layout pass,
    // which never runs here; the list is still copied so that it cannot change underneath.
    auto subviews = view.subviews();
    for (const auto& sub : subviews) paintSubview(*sub);
    if (alpha < 1.0) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
}

void Painter::paintWithTransition(const ui::View& view, const ui::Rect& bounds, double alpha,
                                  const ui::Layer::RunningTransition& running)
{
    cairo_surface_t* target = cairo_get_target(m_cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        paintComposited(view, bounds, alpha);
        return;
    }
    // The device pixels the view covers, within the target.
    double x0 = bounds.minX(), y0 = bounds.minY(), x1 = bounds.maxX(), y1 = bounds.maxY();
    cairo_user_to_device(m_cr, &x0, &y0);
    cairo_user_to_device(m_cr, &x1, &y1);
    int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))));
    int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))));
    int right = std::min(cairo_image_surface_get_width(target), static_cast<int>(std::ceil(std::max(x0, x1))));
    int bottom = std::min(cairo_image_surface_get_height(target), static_cast<int>(std::ceil(std::max(y0, y1))));
    int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) {
        paintComposited(view, bounds, alpha);
        return;
    }

    SurfacePtr after(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        ContextPtr offscreen(cairo_create(after.get()));
        cairo_matrix_t matrix;
        cairo_get_matrix(m_cr, &matrix);
        matrix.x0 -= left;
        matrix.y0 -= top;
        cairo_set_matrix(offscreen.get(), &matrix);
        cairo_t* outer = std::exchange(m_cr, offscreen.get());
        paintComposited(view, bounds, 1.0);
        m_cr = outer;
    }
    cairo_surface_t* before = beforePicture(view, running, left, top, width, height);

    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    PixelView outPixels = pixelsOf(out.get());
    double duration = std::max(running.transition.duration, 1e-6);
    double progress = (foundation::RunLoop::main().now() - running.startTime) / duration;
    if (running.transition.type == "rippleEffect") {
        RippleEffect::compose(pixelsOf(before), pixelsOf(after.get()), outPixels, progress, m_scale);
    } else {
        RippleEffect::crossfade(pixelsOf(before), pixelsOf(after.get()), outPixels, progress);
    }
    cairo_surface_mark_dirty(out.get());

    SavedState saved(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_source_surface(m_cr, out.get(), left, top);
    cairo_paint_with_alpha(m_cr, alpha);
}

cairo_surface_t* Painter::beforePicture(const ui::View& view, const ui::Layer::RunningTransition& running, int x, int y,
                                        int width, int height)
{
    SnapshotKey key{&view.layer(), running.startTime};
    auto it = m_snapshots.find(key);
    if (it == m_snapshots.end()) {
        // First sight of this transition: what was on screen until now is the old content.
        it = m_snapshots.emplace(key, Snapshot{cropPreviousFrame(x, y, width, height)}).first;
    }
    it->second.used = true;
    cairo_surface_t* surface = it->second.surface.get();
    if (surface && (cairo_image_surface_get_width(surface) != width || cairo_image_surface_get_height(surface) != height)) {
        return nullptr;
    }
    return surface;
}

SurfacePtr Painter::cropPreviousFrame(int x, int y, int width, int height) const
{
    if (!m_previousFrame || cairo_surface_get_type(m_previousFrame) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    if (x + width > cairo_image_surface_get_width(m_previousFrame) ||
        y + height > cairo_image_surface_get_height(m_previousFrame)) {
        return nullptr;
    }
    SurfacePtr crop(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    ContextPtr cr(cairo_create(crop.get()));
    cairo_set_source_surface(cr.get(), m_previousFrame, -x, -y);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return crop;
}

} // namespace render
