/*
 * Draws text through ui::TextLayout, vertically centred in the given bounds. drawText caps the
 * number of lines to what the height holds, probing the full layout first when the cap might
 * apply. When pango does not truncate the extra lines, it clips them away. drawLabel only gathers
 * a label's text, options and colour for drawText.
 */
#include "platform/render/TextPainter.h"

#include "platform/render/CairoHandles.h"
#include "platform/ui/Label.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

bool truncates(ui::LineBreakMode mode)
{
    // In these modes pango ends the last allowed line with an ellipsis itself; in all other modes
    // the extra lines have to be clipped.
    return mode == ui::LineBreakMode::TruncateHead || mode == ui::LineBreakMode::TruncateMiddle ||
           mode == ui::LineBreakMode::TruncateTail;
}

// The height of the first `lines` lines of a layout, in points.
double heightOfLines(PangoLayout* layout, int lines)
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double bottom = 0;
    int index = 0;
    // The do-while always measures the first line, so a count of 0 or 1 gives the first line's
    // bottom; the result is converted from pango units.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        bottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
    } while (++index < lines && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return bottom;
}

// How many lines of this font fit in `height` (at least one).
int linesFitting(const ui::Font& font, double height)
{
    double lineHeight = font.lineHeight();
    if (lineHeight <= 0) return 1;
    // With height 50 and line height 17, floor(50.5 / 17) = 2. The half point keeps a height that
    // falls just short of whole lines through rounding from losing a line.
    return std::max(1, static_cast<int>(std::floor((height + 0.5) / lineHeight)));
}

} // namespace

void TextPainter::drawLabel(cairo_t* cr, const ui::Label& label, const ui::Rect& bounds)
{
    drawText(cr, label.text(), label.layoutOptions(bounds.width()), bounds, label.textColor());
}

void TextPainter::drawText(cairo_t* cr, const std::string& text, ui::TextLayout::Options options, const ui::Rect& bounds,
                           const ui::Color& color)
{
    if (text.empty() || bounds.width() <= 0 || color.alpha() <= 0) return;
    options.width = bounds.width() + kWidthSlack;
    // A label shows no more lines than its height holds.
    if (options.numberOfLines != 1) {
        int allowed = linesFitting(options.font, bounds.height());
        if (options.numberOfLines == 0 || options.numberOfLines > allowed) {
            // The cap is applied only when the uncapped text overflows by more than half a point,
            // so text that fits keeps its own line count.
            ui::TextLayout probe(cr, text, options);
            if (probe.size().height > bounds.height() + 0.5) options.numberOfLines = allowed;
        }
    }
    ui::TextLayout layout(cr, text, options);
    PangoLayout* pango = layout.pangoLayout();
    ui::Size size = layout.size();
    double shownHeight = size.height;
    // Without truncation pango wraps freely; lines past the limit are cut off instead.
    bool cutLines = options.numberOfLines > 0 && !truncates(options.lineBreak) &&
                    layout.lineCount() > options.numberOfLines;
    if (cutLines) shownHeight = heightOfLines(pango, options.numberOfLines);

    SavedState saved(cr);
    // Centring uses the shown height, so clipped text centres on the lines that stay visible.
    double top = bounds.y() + (bounds.height() - shownHeight) / 2;
    if (cutLines) {
        cairo_rectangle(cr, bounds.x(), top, bounds.width(), shownHeight);
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
    cairo_move_to(cr, bounds.x(), top);
    pango_cairo_show_layout(cr, pango);
}

} // namespace render
