#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <string>

namespace ui {
class Label;
}

namespace render {

// Draws text with the kit's own TextLayout, so that what a screen measured is what shows.
class TextPainter {
public:
    // A label's text, vertically centred in `bounds` as a label shows it; lines that do not
    // fit the bounds' height are left out, the last shown line ending in an ellipsis when the
    // label truncates.
    static void drawLabel(cairo_t* cr, const ui::Label& label, const ui::Rect& bounds);
    static void drawText(cairo_t* cr, const std::string& text, ui::TextLayout::Options options, const ui::Rect& bounds,
                         const ui::Color& color);

    // Text laid out in exactly its measured width must not lose its last glyph to an
    // ellipsis through rounding, so layouts get this much room beyond the bounds' width.
    static constexpr double kWidthSlack = 0.01;
};

} // namespace render
