#include "platform/render/ImagePainter.h"

#include "platform/render/ImageSurface.h"
#include "platform/render/ScaledImageCache.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace render {

ui::Rect ImagePainter::placement(ui::Size imageSize, const ui::Rect& bounds, ui::ContentMode mode)
{
    double w = imageSize.width, h = imageSize.height;
    if (w <= 0 || h <= 0) return bounds;
    switch (mode) {
    case ui::ContentMode::ScaleToFill: return bounds;
    case ui::ContentMode::ScaleAspectFit:
    case ui::ContentMode::ScaleAspectFill: {
        double sx = bounds.width() / w, sy = bounds.height() / h;
        double s = mode == ui::ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        w *= s;
        h *= s;
        return {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
    }
    case ui::ContentMode::Center: return {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
    case ui::ContentMode::Top: return {bounds.midX() - w / 2, bounds.minY(), w, h};
    case ui::ContentMode::Bottom: return {bounds.midX() - w / 2, bounds.maxY() - h, w, h};
    case ui::ContentMode::Left: return {bounds.minX(), bounds.midY() - h / 2, w, h};
    case ui::ContentMode::Right: return {bounds.maxX() - w, bounds.midY() - h / 2, w, h};
    }
    return bounds;
}

namespace {

bool isWhole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

// Whether `rect` covers whole device pixels, axis-aligned, so that a copy fills exactly the
// pixels a blend would have touched.
bool coversWholePixels(cairo_t* cr, const ui::Rect& rect)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    return isWhole(x0) && isWhole(y0) && isWhole(x1) && isWhole(y1);
}

// Draws `surface` (`width` x `height` pixels) stretched over `rect`.
void drawSurface(cairo_t* cr, cairo_surface_t* surface, int width, int height, const ui::Rect& rect,
                 const std::optional<ui::Color>& tint, double alpha)
{
    // An opaque picture over whole pixels replaces what lies beneath: a copy, not a blend.
    bool copy = !tint && alpha >= 1.0 && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
                coversWholePixels(cr, rect);
    SavedState saved(cr);
    cairo_translate(cr, rect.x(), rect.y());
    cairo_scale(cr, rect.width() / width, rect.height() / height);
    PatternPtr pattern(cairo_pattern_create_for_surface(surface));
    // Padding keeps the edge pixels crisp instead of fading them into transparency.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, width, height);
    if (!tint && alpha >= 1.0) {
        // The common case: a plain fill, cheaper than clipping and painting.
        if (copy) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(cr, pattern.get());
        cairo_fill(cr);
        return;
    }
    cairo_clip(cr);
    if (tint) {
        cairo_set_source_rgba(cr, tint->red(), tint->green(), tint->blue(), tint->alpha() * alpha);
        cairo_mask(cr, pattern.get());
        return;
    }
    cairo_set_source(cr, pattern.get());
    cairo_paint_with_alpha(cr, alpha);
}

// The size in device pixels that `rect` covers.
std::pair<int, int> devicePixels(cairo_t* cr, const ui::Rect& rect)
{
    double wx = rect.width(), wy = 0, hx = 0, hy = rect.height();
    cairo_user_to_device_distance(cr, &wx, &wy);
    cairo_user_to_device_distance(cr, &hx, &hy);
    return {static_cast<int>(std::lround(std::hypot(wx, wy))), static_cast<int>(std::lround(std::hypot(hx, hy)))};
}

// Whether the device point of (x, y) under `m` lies on a pixel corner.
bool onPixelCorner(const cairo_matrix_t& m, double x, double y)
{
    cairo_matrix_transform_point(&m, &x, &y);
    return isWhole(x) && isWhole(y);
}

} // namespace

bool ImagePainter::drawsPixelForPixel(const cairo_matrix_t& m, int pixelWidth, int pixelHeight, const ui::Rect& rect)
{
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    if (!onPixelCorner(m, rect.minX(), rect.minY()) || !onPixelCorner(m, rect.maxX(), rect.maxY())) return false;
    auto width = static_cast<int>(std::lround(rect.width() * m.xx));
    auto height = static_cast<int>(std::lround(rect.height() * m.yy));
    // A shrunk picture is drawn from a copy made at exactly its size (see the drawing below).
    bool shrunk = width < pixelWidth || height < pixelHeight;
    return shrunk || (width == pixelWidth && height == pixelHeight);
}

bool ImagePainter::tilesPixelForPixel(const cairo_matrix_t& m, const ui::Image& tile, ui::Point phase)
{
    return m.xy == 0 && m.yx == 0 && m.xx == tile.scale() && m.yy == tile.scale() && onPixelCorner(m, phase.x, phase.y);
}

void ImagePainter::draw(cairo_t* cr, const ui::Image& image, const ui::Rect& rect, const std::optional<ui::Color>& tint,
                        double alpha)
{
    if (rect.isEmpty() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    SurfacePtr surface = ImageSurface::wrap(image);
    drawSurface(cr, surface.get(), image.pixelWidth(), image.pixelHeight(), rect, tint, alpha);
}

void ImagePainter::draw(cairo_t* cr, const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect,
                        const std::optional<ui::Color>& tint, double alpha)
{
    if (!image || rect.isEmpty()) return;
    auto [width, height] = devicePixels(cr, rect);
    if (cairo_surface_t* scaled = ScaledImageCache::shared().scaled(image, width, height)) {
        drawSurface(cr, scaled, width, height, rect, tint, alpha);
        return;
    }
    draw(cr, *image, rect, tint, alpha);
}

void ImagePainter::fillTiled(cairo_t* cr, const ui::Image& tile, ui::Point phase)
{
    if (tile.pixelWidth() <= 0 || tile.pixelHeight() <= 0) {
        cairo_new_path(cr);
        return;
    }
    SurfacePtr surface = ImageSurface::wrap(tile);
    PatternPtr pattern(cairo_pattern_create_for_surface(surface.get()));
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    // The pattern matrix maps user space to the tile's pixels.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, tile.scale(), tile.scale());
    cairo_matrix_translate(&matrix, -phase.x, -phase.y);
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

} // namespace render
