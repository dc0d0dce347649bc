#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <cairo.h>

#include <memory>
#include <optional>

namespace ui {
class Image;
}

namespace render {

// Draws bitmaps: placed by a content mode, stretched, tinted through their shape, or tiled.
class ImagePainter {
public:
    // Where an image of `imageSize` points goes inside `bounds` under `mode`.
    static ui::Rect placement(ui::Size imageSize, const ui::Rect& bounds, ui::ContentMode mode);
    // Draws the image stretched over `rect`. With a tint only the image's shape shows, filled
    // with the tint colour (template images).
    static void draw(cairo_t* cr, const ui::Image& image, const ui::Rect& rect,
                     const std::optional<ui::Color>& tint = std::nullopt, double alpha = 1.0);
    // The same, drawing a large image shrunk to a far smaller size from a kept scaled copy.
    static void draw(cairo_t* cr, const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect,
                     const std::optional<ui::Color>& tint = std::nullopt, double alpha = 1.0);
    // Fills the current path with the image repeated from `phase`, at the image's own scale.
    static void fillTiled(cairo_t* cr, const ui::Image& tile, ui::Point phase);

    // Whether draw() lays an image of `pixelWidth` x `pixelHeight` over `rect` (user space of
    // `m`) pixel for pixel, or samples it between pixels (filtered). A sampled picture comes
    // out a shade differently when a clip cuts through it, so it is repainted whole.
    static bool drawsPixelForPixel(const cairo_matrix_t& m, int pixelWidth, int pixelHeight, const ui::Rect& rect);
    // The same for fillTiled() of `tile` from `phase`.
    static bool tilesPixelForPixel(const cairo_matrix_t& m, const ui::Image& tile, ui::Point phase);
};

} // namespace render
