#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

namespace ui {
class GradientLayer;
class Layer;
} // namespace ui

namespace render {

class ShadowPainter;

// The drawing shared by a view's layer and free-standing sublayers: background (plain or
// tiled), gradient fill, border, and whole sublayer trees.
class LayerPainter {
public:
    // Fills `bounds` (rounded by `cornerRadius`) with a colour or its tiled pattern.
    static void fillBackground(cairo_t* cr, const ui::Color& color, const ui::Rect& bounds, double cornerRadius);
    // Fills `bounds` with the layer's gradient. Locations outside 0-1 stretch the blend past
    // the layer's edges rather than being clamped into it.
    static void fillGradient(cairo_t* cr, const ui::GradientLayer& layer, const ui::Rect& bounds, double cornerRadius);
    // Strokes the layer's border inside `bounds`, following its corner radius.
    static void strokeBorder(cairo_t* cr, const ui::Layer& layer, const ui::Rect& bounds);
    // Paints a free-standing sublayer and everything under it, in its superlayer's space.
    static void paintSublayer(cairo_t* cr, const ui::Layer& layer, ShadowPainter& shadows, double scale);

    // Whether a view's layer with `background` draws anything: a background, sublayers, a shadow
    // or a border.
    static bool drawsAnything(const ui::Layer& layer, const ui::Color& background);
    // Whether painting a view's layer with `background` over `bounds` (user space of `m`), its
    // sublayers included, samples a picture between pixels: a shadow's blurred mask, or a tiled
    // pattern not laid pixel for pixel. Such a drawing is repainted whole (see ImagePainter).
    static bool samplesPictures(const ui::Layer& layer, const ui::Color& background, const cairo_matrix_t& m,
                                const ui::Rect& bounds);
};

} // namespace render
