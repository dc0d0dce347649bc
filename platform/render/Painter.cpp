/*
 * Paints a view tree with cairo, one frame at a time. A frame is `beginFrame`, then one
 * `paintPass` per clip rectangle (or one pass over a whole context), then `endFrame`. The begin
 * and end steps reset the stats and keep only the transition snapshots used during the frame. Each
 * pass builds the OcclusionMap for its clip, can clear pixels no opaque view covers, then
 * recurses: paintView, paintComposited, paintBody, paintSubviews, paintSubview. Fills and content
 * hidden under later opaque views are skipped. A view with a running transition is drawn offscreen
 * and blended with a crop of the previous frame. `m_cr` is set only while a pass runs.
 */
#include "platform/render/Painter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/render/LayerPainter.h"
#include "platform/render/PathBuilder.h"
#include "platform/render/Placement.h"
#include "platform/render/RippleEffect.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace render {

namespace {

PixelView pixelViewOf(cairo_surface_t* surface)
{
    // A null surface gives an empty view.
    if (!surface) return {};
    // The flush makes cairo's pending drawing land in memory before the raw pixels are read.
    // Stride is in bytes, so dividing by 4 gives 32-bit pixels per row.
    cairo_surface_flush(surface);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
            cairo_image_surface_get_stride(surface) / 4};
}

} // namespace

void Painter::paint(cairo_t* cr, const ui::View& root, double scale)
{
    beginFrame(scale);
    paintPass(cr, root);
    endFrame();
}

void Painter::paint(cairo_surface_t* target, const ui::View& root, double scale, const cairo_region_t* region)
{
    beginFrame(scale);
    // The region is in device pixels. Each rectangle gets a fresh context, clipped before scaling
    // so the clip stays on whole pixels, and the tree is walked once per rectangle.
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(region, i, &rect);
        ContextPtr cr(cairo_create(target));
        cairo_rectangle(cr.get(), rect.x, rect.y, rect.width, rect.height);
        cairo_clip(cr.get());
        cairo_scale(cr.get(), scale, scale);
        paintPass(cr.get(), root);
    }
    endFrame();
}

void Painter::beginFrame(double scale)
{
    m_scale = scale;
    m_stats = {};
    m_moving.clear();
    // Snapshots are marked unused here. Any that no pass touches by endFrame are dropped.
    for (auto& [key, snapshot] : m_snapshots) snapshot.used = false;
}

void Painter::endFrame()
{
    // A transition's picture of the old content lives as long as the transition runs.
    std::erase_if(m_snapshots, [](const auto& entry) { return !entry.second.used; });
}

void Painter::paintPass(cairo_t* cr, const ui::View& root)
{
    m_cr = cr;
    if (!root.isHidden()) {
        if (root.hasRunningAnimations()) m_stats.inMotion = true;
        SavedState saved(cr);
        cairo_matrix_t origin;
        cairo_get_matrix(cr, &origin);
        // The root's placement is taken from the context's current matrix, so the scale set by the
        // caller carries through.
        Placement place = Placement::ofRoot(root, origin);
        place.enter(cr);
        // The map is built after `enter`, so its device rectangles match what the painter will
        // compute. It is cleared at the end of the pass because it keys on view addresses.
        m_occlusion.build(place, DeviceRect::clipOf(cr));
        if (m_clearsUncovered) clearUncovered();
        if (place.shows()) paintView(root, place.bounds(), place.alpha());
        m_occlusion.clear();
    } else if (m_clearsUncovered) {
        clearUncovered();
    }
    m_cr = nullptr;
}

void Painter::clearUncovered()
{
    // The uncovered part is the canvas minus every occluder. CLEAR turns it transparent in device
    // space, and SavedState restores the operator and matrix afterwards.
    cairo_rectangle_int_t canvas = DeviceRect::clipOf(m_cr);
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
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cr, &matrix);
    // Cover is only known for upright placements. Under any other matrix the answer is "not
    // hidden", so the view is drawn.
    if (!DeviceRect::upright(matrix)) return false;
    return OcclusionMap::covers(m_occlusion.coverAfter(view, afterContent), DeviceRect::touched(matrix, bounds));
}

void Painter::paintSubview(const ui::View& view)
{
    if (view.isHidden()) return;
    if (view.hasRunningAnimations()) m_stats.inMotion = true;
    cairo_matrix_t parent;
    cairo_get_matrix(m_cr, &parent);
    Placement place = Placement::ofSubview(view, parent);
    if (!place.shows()) return;
    // A subview wholly outside the current clip is counted and skipped with its subtree.
    if (place.outside(DeviceRect::clipOf(m_cr))) {
        ++m_stats.viewsSkipped;
        return;
    }
    SavedState saved(m_cr);
    place.enter(m_cr);
    paintView(view, place.bounds(), place.alpha());
}

void Painter::paintView(const ui::View& view, const ui::Rect& bounds, double alpha)
{
    ++m_stats.viewsPainted;
    auto transitions = view.layer().runningTransitions();
    if (!transitions.empty()) {
        m_stats.inMotion = true;
        // When several transitions run, only the last one is drawn.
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
    bool contentShadow = Placement::castsContentShadow(view);
    bool group = alpha < 1.0;
    if (group) pushGroupFor(view, bounds);
    // A shadow with its own outline is painted first and lies beneath the body, inside the opacity
    // group.
    if (shadow && !contentShadow) {
        ui::Rect shape = layer.shadowPath().value_or(bounds);
        m_shadows.paintShape(m_cr, shape, layer.shadowPath() ? 0.0 : layer.cornerRadius(), ShadowPainter::styleOf(layer), m_scale);
    }
    if (contentShadow) {
        SavedState saved(m_cr);
        std::optional<ui::Rect> area = Placement::shadowedArea(view, bounds);
        // The body is painted once into a pattern. The shadow is cast from that pattern, and then
        // the same pattern is painted over it.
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

PatternPtr Painter::paintShadowedBody(const ui::View& view, const ui::Rect& bounds, const std::optional<ui::Rect>& area)
{
    // The shadow follows all of the content, also where it falls outside the part of the
    // frame being repainted; so the content is painted whole, without that clip.
    SavedState saved(m_cr);
    // Resetting the clip also drops the clip of the region being repainted. The clip set next
    // bounds the group instead.
    cairo_reset_clip(m_cr);
    if (area) {
        cairo_rectangle(m_cr, area->x(), area->y(), area->width(), area->height());
        cairo_clip(m_cr);
    } else {
        // From the corner of the target to the far corner of what the view draws, wherever the
        // frame is repainted from: the mask of the shadow is worked out on that grid.
        clipToDevice(DeviceRect::fromCorner(DeviceRect::clipOf(m_cr), drawnArea(view, bounds)));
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
        // A visible background is skipped only when views painted after it cover every device
        // pixel it touches.
        if (!background.isClear() && hidden(view, bounds, false)) {
            ++m_stats.fillsCovered;
        } else {
            LayerPainter::fillBackground(m_cr, background, bounds, layer.cornerRadius());
        }
        for (const auto& sublayer : layer.sublayers()) LayerPainter::paintSublayer(m_cr, *sublayer, m_shadows, m_scale);
        // Content is tested against cover after the view's own content, so the view's own picture
        // does not hide it.
        if (!hidden(view, bounds, true)) ViewContentPainter::paint(m_cr, view, bounds, m_scale);
        paintSubviews(view);
        // A view whose overlay is still animating is recorded in m_moving and marks the frame as
        // in motion.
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
    SavedState saved(m_cr);
    // Subviews are grouped over the view's presentation bounds so that the alpha applies to them
    // as a whole.
    if (alpha < 1.0) pushGroupFor(view, view.presentationBounds());
    // A subview may remove itself while drawing is under way only through a layout pass,
    // which never runs here; the list is still copied so that it cannot change underneath.
    auto subviews = view.subviews();
    for (const auto& sub : subviews) paintSubview(*sub);
    if (alpha < 1.0) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
}

void Painter::pushGroupFor(const ui::View& view, const ui::Rect& bounds)
{
    // The group is as large as what the view draws, not as the clip: one the size of the clip
    // would move with the part of the frame being repainted, and a picture sampled into it
    // would come out a shade different from a frame painted whole.
    clipToDevice(drawnArea(view, bounds));
    cairo_push_group(m_cr);
}

DeviceRect::Rect Painter::drawnArea(const ui::View& view, const ui::Rect& bounds) const
{
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cr, &matrix);
    return Placement::areaOf(view, bounds, matrix);
}

void Painter::clipToDevice(const DeviceRect::Rect& rect)
{
    {
        // The path is kept in device space; the matrix comes back exactly as it was.
        SavedState saved(m_cr);
        cairo_identity_matrix(m_cr);
        cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    }
    cairo_clip(m_cr);
}

void Painter::paintWithTransition(const ui::View& view, const ui::Rect& bounds, double alpha,
                                  const ui::Layer::RunningTransition& running)
{
    cairo_surface_t* target = cairo_get_target(m_cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        paintComposited(view, bounds, alpha);
        return;
    }
    // The device pixels the view touches, within the target.
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cr, &matrix);
    // The view's device rectangle is cut to the target surface, so both offscreen pictures stay
    // within the surface.
    DeviceRect::Rect area = DeviceRect::intersect(
        DeviceRect::touched(matrix, bounds),
        {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    int left = area.x, top = area.y, width = area.width, height = area.height;
    // Non-image targets and views with no visible pixels fall back to plain compositing without
    // the transition.
    if (DeviceRect::isEmpty(area)) {
        paintComposited(view, bounds, alpha);
        return;
    }

    SurfacePtr after(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        ContextPtr offscreen(cairo_create(after.get()));
        cairo_matrix_t shifted = matrix;
        // Shifting the translation maps the area's top-left pixel to (0, 0) of the offscreen
        // surface. The view is drawn there at full opacity, and `alpha` is applied once when the
        // result is painted back.
        shifted.x0 -= left;
        shifted.y0 -= top;
        cairo_set_matrix(offscreen.get(), &shifted);
        // m_cr is swapped so the whole paint chain draws offscreen. It is restored before the
        // outer context is used again.
        cairo_t* outer = std::exchange(m_cr, offscreen.get());
        paintComposited(view, bounds, 1.0);
        m_cr = outer;
    }
    cairo_surface_t* before = beforePicture(view, running, left, top, width, height);

    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    PixelView outPixels = pixelViewOf(out.get());
    // The floor on duration keeps a zero duration from dividing by zero. Example: duration 0.5 s
    // and 0.2 s elapsed give a progress of 0.4.
    double duration = std::max(running.transition.duration, 1e-6);
    double progress = (foundation::RunLoop::main().now() - running.startTime) / duration;
    // The "rippleEffect" type gets the ripple. Every other type falls back to a crossfade.
    if (running.transition.type == "rippleEffect") {
        RippleEffect::compose(pixelViewOf(before), pixelViewOf(after.get()), outPixels, progress, m_scale);
    } else {
        RippleEffect::crossfade(pixelViewOf(before), pixelViewOf(after.get()), outPixels, progress);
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
    // The key pairs the layer with the transition's start time, so a new transition on the same
    // layer takes a fresh snapshot.
    SnapshotKey key{&view.layer(), running.startTime};
    auto it = m_snapshots.find(key);
    if (it == m_snapshots.end()) {
        // First sight of this transition: what was on screen until now is the old content.
        it = m_snapshots.emplace(key, Snapshot{cropPreviousFrame(x, y, width, height)}).first;
    }
    it->second.used = true;
    cairo_surface_t* surface = it->second.surface.get();
    // A snapshot whose size no longer matches the view's area is not used, and the caller gets
    // null.
    if (surface && (cairo_image_surface_get_width(surface) != width || cairo_image_surface_get_height(surface) != height)) {
        return nullptr;
    }
    return surface;
}

SurfacePtr Painter::cropPreviousFrame(int x, int y, int width, int height) const
{
    // No previous frame, a non-image one, or a crop reaching past its right or bottom edge gives
    // null.
    if (!m_previousFrame || cairo_surface_get_type(m_previousFrame) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    if (x + width > cairo_image_surface_get_width(m_previousFrame) ||
        y + height > cairo_image_surface_get_height(m_previousFrame)) {
        return nullptr;
    }
    SurfacePtr crop(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    ContextPtr cr(cairo_create(crop.get()));
    cairo_set_source_surface(cr.get(), m_previousFrame, -x, -y);
    // SOURCE copies the pixels exactly, alpha included, rather than blending them onto the new
    // surface.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return crop;
}

} // namespace render
