/*
 * Cairo drawing for layers: plain or tiled backgrounds, linear gradients, inner borders, and whole
 * sublayer trees, plus two queries the view painter asks before drawing. `paintSublayer` drives
 * the other routines. For each visible sublayer it translates to the frame, groups the drawing
 * when opacity is below 1, and paints the shadow. Under an optional rounded clip it then fills the
 * background and gradient and recurses into child sublayers. Last, it strokes the border over
 * them.
 */
#include "platform/render/LayerPainter.h"

#include "platform/render/CairoHandles.h"
#include "platform/render/ImagePainter.h"
#include "platform/render/PathBuilder.h"
#include "platform/render/ShadowPainter.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace render {

namespace {

using Stop = std::pair<double, ui::Color>;

// Locations are used only when there is exactly one per colour. Otherwise the colours are spread
// evenly: three colours get 0, 0.5 and 1, and a single colour gets 0. No colours give no stops.
std::vector<Stop> gradientStops(const ui::GradientLayer& layer)
{
    const auto& colors = layer.colors();
    const auto& locations = layer.locations();
    std::vector<Stop> stops;
    bool useLocations = locations.size() == colors.size();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        double location = useLocations ? locations[i]
                          : colors.size() > 1 ? static_cast<double>(i) / static_cast<double>(colors.size() - 1)
                                              : 0.0;
        stops.emplace_back(location, colors[i]);
    }
    // The sort is stable, so two colours at the same location keep their given order and form a
    // hard edge in that order.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.first < b.first; });
    return stops;
}

void setColor(cairo_t* cr, const ui::Color& c) { cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha()); }

// Recurses through the whole sublayer tree. A descendant counts if it has a shadow or any pattern
// background; unlike the view's own tile, a sublayer tile is not checked for pixel-for-pixel
// placement.
bool sublayersSample(const ui::Layer& layer)
{
    for (const auto& sub : layer.sublayers()) {
        if (sub->shadowOpacity() > 0 || sub->backgroundColor().isPattern() || sublayersSample(*sub)) return true;
    }
    return false;
}

} // namespace

void LayerPainter::fillBackground(cairo_t* cr, const ui::Color& color, const ui::Rect& bounds, double cornerRadius)
{
    if (color.isClear() || bounds.isEmpty()) return;
    addRoundedRect(cr, bounds, cornerRadius);
    if (color.isPattern()) {
        // The rounded path is already set. The tile is anchored at the bounds origin rather than
        // at the user-space origin.
        ImagePainter::fillTiled(cr, *color.patternImage(), bounds.origin);
        return;
    }
    setColor(cr, color);
    cairo_fill(cr);
}

void LayerPainter::fillGradient(cairo_t* cr, const ui::GradientLayer& layer, const ui::Rect& bounds, double cornerRadius)
{
    std::vector<Stop> stops = gradientStops(layer);
    if (stops.empty() || bounds.isEmpty()) return;
    addRoundedRect(cr, bounds, cornerRadius);
    double first = stops.front().first, last = stops.back().first;
    // Maps a unit point to user space: (0, 0) is the top-left of bounds and (1, 1) the
    // bottom-right.
    auto at = [&](ui::Point unit) {
        return ui::Point{bounds.x() + unit.x * bounds.width(), bounds.y() + unit.y * bounds.height()};
    };
    ui::Point p0 = at(layer.startPoint()), p1 = at(layer.endPoint());
    // A single stop, a zero or inverted span of locations, or a start point equal to the end point
    // leaves nothing to blend, so the shape is filled with the last colour.
    if (stops.size() == 1 || last <= first || p0 == p1) {
        setColor(cr, stops.back().second);
        cairo_fill(cr);
        return;
    }
    // Cairo clamps stop offsets into 0-1, so the gradient line is stretched to run from the
    // first location to the last and the offsets are renumbered along it.
    ui::Point a = p0 + (p1 - p0) * first;
    // Example: locations -0.5 and 1.5 with p0.x = 0 and p1.x = 100 give a line from x = -50 to x =
    // 150, and the offsets become 0 and 1.
    ui::Point b = p0 + (p1 - p0) * last;
    PatternPtr pattern(cairo_pattern_create_linear(a.x, a.y, b.x, b.y));
    for (const auto& [location, c] : stops) {
        cairo_pattern_add_color_stop_rgba(pattern.get(), (location - first) / (last - first), c.red(), c.green(),
                                          c.blue(), c.alpha());
    }
    // PAD carries the end colours out past both ends of the line, so the whole shape is filled.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

bool LayerPainter::drawsAnything(const ui::Layer& layer, const ui::Color& background)
{
    // A gradient is not among these conditions.
    return !background.isClear() || !layer.sublayers().empty() || ShadowPainter::casts(layer) || layer.borderWidth() > 0;
}

bool LayerPainter::samplesPictures(const ui::Layer& layer, const ui::Color& background, const cairo_matrix_t& m,
                                   const ui::Rect& bounds)
{
    if (ShadowPainter::casts(layer) || sublayersSample(layer)) return true;
    const auto& tile = background.patternImage();
    // A pattern background counts only when the tile, under `m` and anchored at the bounds origin,
    // does not fall on whole device pixels.
    return tile && !ImagePainter::tilesPixelForPixel(m, *tile, bounds.origin);
}

void LayerPainter::strokeBorder(cairo_t* cr, const ui::Layer& layer, const ui::Rect& bounds)
{
    double width = layer.borderWidth();
    if (width <= 0 || layer.borderColor().alpha() <= 0 || bounds.isEmpty()) return;
    // The border lies inside the bounds, so the stroke runs half a width in from the edge.
    double half = std::min(width, std::min(bounds.width(), bounds.height()) / 2) / 2;
    // The corner radius shrinks by the inset, so the stroke's centre line stays concentric with
    // the outer rounding.
    addRoundedRect(cr, bounds.insetBy(half, half), std::max(0.0, layer.cornerRadius() - half));
    cairo_set_line_width(cr, 2 * half);
    setColor(cr, layer.borderColor());
    cairo_stroke(cr);
}

void LayerPainter::paintSublayer(cairo_t* cr, const ui::Layer& layer, ShadowPainter& shadows, double scale)
{
    // A hidden or fully transparent sublayer is skipped with its whole subtree.
    if (layer.isHidden() || layer.opacity() <= 0) return;
    ui::Rect frame = layer.frame();
    ui::Rect bounds{0, 0, frame.width(), frame.height()};
    SavedState saved(cr);
    cairo_translate(cr, frame.x(), frame.y());
    // A group makes overlapping parts of the subtree blend once at the layer's opacity, rather
    // than each part being faded on its own.
    bool group = layer.opacity() < 1.0;
    if (group) cairo_push_group(cr);
    // The shadow is painted before the clip scope, so masksToBounds never cuts it off. With a
    // shadowPath, the corner radius is not applied.
    if (layer.shadowOpacity() > 0) {
        ShadowPainter::Style style{layer.shadowColor(), layer.shadowOpacity(), layer.shadowRadius(), layer.shadowOffset()};
        ui::Rect shape = layer.shadowPath().value_or(bounds);
        shadows.paintShape(cr, shape, layer.shadowPath() ? 0.0 : layer.cornerRadius(), style, scale);
    }
    {
        SavedState clip(cr);
        if (layer.masksToBounds()) {
            addRoundedRect(cr, bounds, layer.cornerRadius());
            cairo_clip(cr);
        }
        fillBackground(cr, layer.backgroundColor(), bounds, layer.cornerRadius());
        if (auto* gradient = dynamic_cast<const ui::GradientLayer*>(&layer)) {
            fillGradient(cr, *gradient, bounds, layer.cornerRadius());
        }
        for (const auto& sub : layer.sublayers()) paintSublayer(cr, *sub, shadows, scale);
    }
    // The border is stroked after the clip scope closes, so it lies on top of the background and
    // all sublayers.
    strokeBorder(cr, layer, bounds);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, layer.opacity());
    }
}

} // namespace render
