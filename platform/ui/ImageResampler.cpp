#include "platform/ui/ImageResampler.h"

#include "platform/ui/Image.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace ui {

namespace {

// A cairo surface over pixels in cairo's own layout; an opaque image reads as RGB24.
cairo_surface_t* surfaceOver(std::uint32_t* pixels, int width, int height, bool opaque)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                               opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height,
                                               width * 4);
}

} // namespace

std::shared_ptr<Image> ImageResampler::resampled(const Image& image, int width, int height, double scale)
{
    if (width <= 0 || height <= 0 || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Cairo only reads from the source, so handing it the image's const pixels is safe.
    cairo_surface_t* source = surfaceOver(const_cast<std::uint32_t*>(image.pixels().data()), image.pixelWidth(),
                                          image.pixelHeight(), image.isOpaque());
    cairo_surface_t* target = surfaceOver(pixels.data(), width, height, image.isOpaque());
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, static_cast<double>(width) / image.pixelWidth(), static_cast<double>(height) / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    if (image.isOpaque()) {
        // RGB24 leaves the unused byte undefined; an image keeps cairo's ARGB32 layout.
        for (auto& pixel : pixels) pixel |= 0xFF000000u;
    }
    auto copy = std::make_shared<Image>(width, height, scale, std::move(pixels));
    copy->setOpaque(image.isOpaque());
    return copy;
}

} // namespace ui
