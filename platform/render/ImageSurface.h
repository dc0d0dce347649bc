#pragma once

#include "platform/render/CairoHandles.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace render {

// Bridges between the kit's bitmaps and cairo. ui::Image already holds cairo's ARGB32
// layout, so a surface over an image shares its pixels instead of copying them.
class ImageSurface {
public:
    // A surface reading the image's pixels in place; the image must outlive the surface.
    static SurfacePtr wrap(const ui::Image& image);
    // RGB24 for an opaque image (its alpha bytes are all 0xFF), ARGB32 otherwise.
    static cairo_format_t formatOf(const ui::Image& image);
    // A copy of an ARGB32 image surface's pixels as an image of the given scale.
    static std::shared_ptr<ui::Image> toImage(cairo_surface_t* surface, double scale);
    // Writes the image as a PNG file of its pixel size. Returns false and fills `error`
    // when the file cannot be written.
    static bool writePng(const ui::Image& image, const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace render
