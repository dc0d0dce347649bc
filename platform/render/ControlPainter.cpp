/*
 * Draws controls straight onto a cairo context from their state: page dots as filled circles, a
 * segmented control as a clipped outline with its selected fill, dividers and titles, and a search
 * bar's white field and its cursor.
 */
#include "platform/render/ControlPainter.h"

#include "platform/render/CairoHandles.h"
#include "platform/render/PathBuilder.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <numbers>

namespace render {

namespace {

void setColor(cairo_t* cr, const ui::Color& c) { cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha()); }

} // namespace

void ControlPainter::paintPageControl(cairo_t* cr, const ui::PageControl& control)
{
    auto dots = control.dotFrames();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const ui::Rect& dot = dots[i];
        // Each circle starts its own sub-path so the arc is not joined to the previous point by a
        // line; each dot is filled alone because its colour depends on being the current page.
        cairo_new_sub_path(cr);
        cairo_arc(cr, dot.midX(), dot.midY(), dot.width() / 2, 0, 2 * std::numbers::pi);
        bool current = static_cast<int>(i) == control.currentPage();
        setColor(cr, current ? control.currentPageIndicatorTintColor() : control.pageIndicatorTintColor());
        cairo_fill(cr);
    }
}

void ControlPainter::paintSegmentedControl(cairo_t* cr, const ui::SegmentedControl& control, const ui::Rect& bounds,
                                           double scale)
{
    int count = control.numberOfSegments();
    if (count == 0 || bounds.isEmpty()) return;
    ui::Color tint = control.tintColor();
    SavedState saved(cr);
    // A one-pixel line inside the bounds, rounded at the outer corners only.
    double line = 1.0;
    // Insetting by half the line width keeps the centred one-pixel stroke inside the bounds.
    ui::Rect outline = bounds.insetBy(line / 2, line / 2);
    addRoundedRect(cr, outline, kSegmentCornerRadius);
    // Clipping to the rounded outline trims the square corners of the selected fill and the ends
    // of the dividers; cairo_clip consumes the path, so the outline is added again before
    // stroking.
    cairo_clip(cr);
    int selected = control.selectedSegmentIndex();
    setColor(cr, tint);
    if (selected >= 0 && selected < count) {
        ui::Rect fill = control.segmentFrame(selected);
        cairo_rectangle(cr, fill.x(), fill.y(), fill.width(), fill.height());
        cairo_fill(cr);
    }
    addRoundedRect(cr, outline, kSegmentCornerRadius);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    for (int i = 1; i < count; ++i) {
        // Snaps each divider to a device pixel: at scale 2, an x of 33.3 becomes round(66.6) / 2 =
        // 33.5. The first segment has no divider on its left edge.
        double x = std::round(control.segmentFrame(i).x() * scale) / scale;
        cairo_rectangle(cr, x - line / 2, bounds.y(), line, bounds.height());
    }
    cairo_fill(cr);
    for (int i = 0; i < count; ++i) {
        unsigned state = i == selected ? ui::ControlStateSelected : ui::ControlStateNormal;
        ui::TextAttributes attributes = control.titleTextAttributes(state);
        ui::TextLayout::Options options;
        // A segment without a title font uses the 13-point system font, and without a title colour
        // the tint.
        options.font = attributes.font.value_or(ui::Font::systemFont(13));
        options.alignment = ui::TextAlignment::Center;
        TextPainter::drawText(cr, control.titleForSegment(i), options, control.segmentFrame(i).insetBy(4, 0),
                              attributes.foregroundColor.value_or(tint));
    }
}

void ControlPainter::paintSearchField(cairo_t* cr, const ui::SearchBar& bar)
{
    ui::Rect field = bar.fieldFrame();
    if (field.isEmpty()) return;
    addRoundedRect(cr, field, kFieldCornerRadius);
    setColor(cr, ui::Color::white());
    cairo_fill(cr);
}

void ControlPainter::paintSearchCaret(cairo_t* cr, const ui::SearchBar& bar)
{
    if (!bar.isFirstResponder()) return;
    const ui::Label& label = bar.displayLabel();
    ui::Rect text = label.frame();
    // While the field is empty the placeholder shows, and the cursor stands before it.
    double width = bar.text().empty() ? 0 : std::min(label.sizeThatFits({0, 0}).width, text.width());
    double height = label.font().lineHeight();
    double x = text.x() + width + 1;
    // Centred text ends at midX plus half its width: a frame at x 10, 100 wide, with 40-wide text
    // gives 51 left-aligned and 81 centred.
    if (label.textAlignment() == ui::TextAlignment::Center) x = text.midX() + width / 2 + 1;
    cairo_rectangle(cr, x, text.midY() - height / 2, kCaretWidth, height);
    setColor(cr, bar.tintColor());
    cairo_fill(cr);
}

} // namespace render
