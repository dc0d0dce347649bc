/*
 * Bridges ui::Image and cairo image surfaces. wrap() lends an image's pixels to a surface without
 * copying them. toImage() copies a surface's pixels out into a new image, and writePng() writes a
 * wrapped image to a file.
 */
#include "platform/render/ImageSurface.h"

#include "platform/ui/Image.h"

#include <cstring>
#include <vector>

namespace render {

// The surface borrows the pixels, so the image must outlive it; the stride assumes rows packed at
// four bytes per pixel.
SurfacePtr ImageSurface::wrap(const ui::Image& image)
{
    // Cairo only reads from a source surface, so handing it the image's const pixels is safe.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    // An opaque picture told as such is copied where it is drawn rather than blended.
    return SurfacePtr(cairo_image_surface_create_for_data(data, formatOf(image), image.pixelWidth(),
                                                          image.pixelHeight(), image.pixelWidth() * 4));
}

cairo_format_t ImageSurface::formatOf(const ui::Image& image)
{
    return image.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

std::shared_ptr<ui::Image> ImageSurface::toImage(cairo_surface_t* surface, double scale)
{
    // Flushing first makes any pending drawing visible in the data read below.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are copied one at a time because the surface's stride may be wider than the width
        // times four.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 4);
    }
    return std::make_shared<ui::Image>(width, height, scale, std::move(pixels));
}

bool ImageSurface::writePng(const ui::Image& image, const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    // Passing an error code keeps a failure here from throwing; a missing directory then shows up
    // as cairo's write error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    SurfacePtr surface = wrap(image);
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = "cannot write " + path.string() + ": " + cairo_status_to_string(status);
    return false;
}

} // namespace render
