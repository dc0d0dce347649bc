/*
 * Paints soft shadows by drawing a shape, or a content's alpha, into a reduced-resolution A8 mask,
 * blurring it with BoxBlur and stretching it back by the inverse scale while filling it with the
 * style's colour. paintShape and paintContent each pick a work scale k and build a Key from
 * rounded sizes, spread and k. They then ask shapeMask or contentMask, which return a cached mask
 * or make one and hand it to keep. Both paths share one map of masks and one recency list: cached
 * moves a key to the front, and keep drops the back key once kMaxCachedMasks masks are held.
 */
#include "platform/render/ShadowPainter.h"

#include "platform/render/BoxBlur.h"
#include "platform/render/PathBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace render {

namespace {

// The blur is worked out at a resolution where its spread is at most this many pixels.
constexpr double kMaxWorkSigma = 3.0;

// A layer's shadow radius is about twice the Gaussian spread it blurs with.
double sigmaOf(const ShadowPainter::Style& style) { return std::max(0.0, style.radius) / 2.0; }

// Uses the device scale itself when the spread at that scale is at most kMaxWorkSigma pixels;
// otherwise it uses the factor that brings the spread down to kMaxWorkSigma, but never less than a
// sixteenth of the scale. With sigma 10 and scale 2 this gives max(0.3, 0.125) = 0.3; with sigma
// 100 it gives 0.125, leaving a spread of 12.5 work pixels.
double workScaleFor(double sigma, double scale)
{
    if (sigma * scale <= kMaxWorkSigma) return scale;
    return std::max(kMaxWorkSigma / sigma, scale / 16.0);
}

void setShadowSource(cairo_t* cr, const ShadowPainter::Style& style)
{
    const ui::Color& c = style.color;
    // The style's opacity multiplies the colour's own alpha, so opacity 0.5 on a colour with alpha
    // 0.8 paints at 0.4.
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * style.opacity);
}

} // namespace

double ShadowPainter::reach(const ShadowPainter::Style& style)
{
    // Three spreads cover the visible falloff, the larger offset component is added because the
    // shadow shifts by it, and one point is added as slack. With radius 8 and offset (0, 4) this
    // gives 3*4 + 4 + 1 = 17.
    return 3.0 * sigmaOf(style) + std::max(std::abs(style.offset.width), std::abs(style.offset.height)) + 1.0;
}

ShadowPainter::Style ShadowPainter::styleOf(const ui::Layer& layer)
{
    return {layer.shadowColor(), layer.shadowOpacity(), layer.shadowRadius(), layer.shadowOffset()};
}

void ShadowPainter::paintShape(cairo_t* cr, const ui::Rect& rect, double cornerRadius, const Style& style, double scale)
{
    if (style.opacity <= 0 || style.color.alpha() <= 0 || rect.isEmpty()) return;
    SavedState saved(cr);
    double sigma = sigmaOf(style);
    ui::Rect shadow = rect.offsetBy(style.offset.width, style.offset.height);
    // A zero radius needs no blur, so the offset shape is filled directly without a mask.
    if (sigma <= 0) {
        addRoundedRect(cr, shadow, cornerRadius);
        setShadowSource(cr, style);
        cairo_fill(cr);
        return;
    }
    double k = workScaleFor(sigma, scale);
    // The margin leaves three spreads plus a point around the shape, so the blurred falloff is not
    // cut off at the mask's edge.
    double margin = 3.0 * sigma + 1.0;
    // Sizes are counted in work pixels, the corner in quarter pixels, the spread in sixteenths and
    // k in thousandths. The trailing zero sets shape keys apart from content keys, which carry -1
    // and a digest. For rect 100x40, corner 8, sigma 4 and scale 2: k = 0.75, giving {75, 30, 24,
    // 48, 750, 0}.
    Key key{static_cast<int>(std::lround(rect.width() * k)), static_cast<int>(std::lround(rect.height() * k)),
            static_cast<int>(std::lround(cornerRadius * k * 4)), static_cast<int>(std::lround(sigma * k * 16)),
            static_cast<int>(std::lround(k * 1000)), 0};
    cairo_surface_t* mask = shapeMask(key, k, rect, cornerRadius, margin, sigma);
    if (!mask) return;
    // The mask's origin is the shadow rect's corner minus the margin, and scaling by 1/k turns
    // each work pixel back into user units.
    cairo_translate(cr, shadow.x() - margin, shadow.y() - margin);
    cairo_scale(cr, 1.0 / k, 1.0 / k);
    setShadowSource(cr, style);
    cairo_mask_surface(cr, mask, 0, 0);
}

cairo_surface_t* ShadowPainter::shapeMask(const Key& key, double k, const ui::Rect& rect, double cornerRadius,
                                          double margin, double sigma)
{
    // A hit skips both drawing and blurring.
    if (cairo_surface_t* mask = cached(key)) return mask;
    // Sizes are rounded up. For the 100-wide example, margin 13 and k 0.75 give ceil(126 * 0.75) =
    // 95.
    int width = static_cast<int>(std::ceil((rect.width() + 2 * margin) * k));
    int height = static_cast<int>(std::ceil((rect.height() + 2 * margin) * k));
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    // If the surface cannot be made, null is returned and the caller draws no shadow.
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    {
        ContextPtr c(cairo_create(mask.get()));
        // Drawing in points scaled by k and offset by the margin matches the translate and scale
        // that paintShape applies when painting.
        cairo_scale(c.get(), k, k);
        addRoundedRect(c.get(), {margin, margin, rect.width(), rect.height()}, cornerRadius);
        cairo_fill(c.get());
    }
    // The flush before writing raw pixels and the mark_dirty after them follow cairo's rule for
    // touching image data directly.
    cairo_surface_flush(mask.get());
    BoxBlur::blurAlpha(cairo_image_surface_get_data(mask.get()), width, height,
                       cairo_image_surface_get_stride(mask.get()), sigma * k);
    cairo_surface_mark_dirty(mask.get());
    return keep(key, std::move(mask));
}

cairo_surface_t* ShadowPainter::cached(const Key& key)
{
    auto it = m_masks.find(key);
    if (it == m_masks.end()) return nullptr;
    // The list removal is linear, but the list holds at most kMaxCachedMasks keys; moving the key
    // to the front makes keep's eviction fall on the least recently used mask.
    m_lru.remove(key);
    m_lru.push_front(key);
    return it->second.get();
}

cairo_surface_t* ShadowPainter::keep(const Key& key, SurfacePtr mask)
{
    // keep is only reached after a miss in cached, so the key is new. At capacity, the key at the
    // back of the list and its mask go first.
    if (m_masks.size() >= kMaxCachedMasks) {
        m_masks.erase(m_lru.back());
        m_lru.pop_back();
    }
    m_lru.push_front(key);
    return m_masks.insert_or_assign(key, std::move(mask)).first->second.get();
}

void ShadowPainter::paintContent(cairo_t* cr, cairo_pattern_t* content, const Style& style, double scale)
{
    if (style.opacity <= 0 || style.color.alpha() <= 0) return;
    cairo_surface_t* source = nullptr;
    // Only an image surface's pixels can be read, so other patterns cast no shadow.
    if (cairo_pattern_get_surface(content, &source) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    double originX = 0, originY = 0;
    cairo_surface_get_device_offset(source, &originX, &originY);

    double offsetX = style.offset.width, offsetY = style.offset.height;
    // The offset is turned into device units because the mask is painted under the identity
    // matrix.
    cairo_user_to_device_distance(cr, &offsetX, &offsetY);
    // The group is in device pixels already, so its blur is measured in pixels.
    double sigma = sigmaOf(style) * scale;
    // The scale is already folded into sigma, so k only ever shrinks the work. Radius 10 at scale
    // 2 gives sigma 10, k 0.3, and margin ceil(9) + 1 = 10.
    double k = sigma > kMaxWorkSigma ? kMaxWorkSigma / sigma : 1.0;
    double margin = std::ceil(3.0 * sigma * k) + 1;
    cairo_surface_t* mask = contentMask(source, originX, originY, k, margin, sigma);
    if (!mask) return;

    SavedState saved(cr);
    cairo_identity_matrix(cr);
    // This places the mask at the group's device position, moved by the shadow offset.
    cairo_translate(cr, -originX + offsetX, -originY + offsetY);
    cairo_scale(cr, 1.0 / k, 1.0 / k);
    setShadowSource(cr, style);
    // Drawing at -margin puts the ring of falloff around the content rather than inside it.
    cairo_mask_surface(cr, mask, -margin, -margin);
}

cairo_surface_t* ShadowPainter::contentMask(cairo_surface_t* source, double originX, double originY, double k,
                                            double margin, double sigma)
{
    cairo_surface_flush(source);
    int width = cairo_image_surface_get_width(source);
    int height = cairo_image_surface_get_height(source);
    int stride = cairo_image_surface_get_stride(source);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(source));
    // The same bar shows the same pixels frame after frame; blurring them again would repeat
    // the same work, so the mask is found by a digest of the pixels.
    std::size_t digest = std::hash<std::string_view>{}(
        std::string_view(data, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)));
    Key key{width, height, static_cast<int>(std::lround(sigma * k * 16)), static_cast<int>(std::lround(k * 1000)),
            -1, digest};
    if (cairo_surface_t* mask = cached(key)) return mask;

    int maskWidth = static_cast<int>(std::ceil(width * k + 2 * margin));
    int maskHeight = static_cast<int>(std::ceil(height * k + 2 * margin));
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    {
        ContextPtr c(cairo_create(mask.get()));
        // The content is placed margin pixels in, and scaled by k inside that.
        cairo_translate(c.get(), margin, margin);
        cairo_scale(c.get(), k, k);
        // The source keeps its device offset; undo it so the group's first pixel lands at 0.
        cairo_set_source_surface(c.get(), source, originX, originY);
        cairo_paint(c.get());
    }
    cairo_surface_flush(mask.get());
    BoxBlur::blurAlpha(cairo_image_surface_get_data(mask.get()), maskWidth, maskHeight,
                       cairo_image_surface_get_stride(mask.get()), sigma * k);
    cairo_surface_mark_dirty(mask.get());
    return keep(key, std::move(mask));
}

} // namespace render
