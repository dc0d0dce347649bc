#pragma once

#include "platform/ui/Geometry.h"

#include <cairo.h>

namespace ui {
class PageControl;
class SearchBar;
class SegmentedControl;
} // namespace ui

namespace render {

// The kit controls whose look is drawn rather than made of subviews: page dots, segments,
// the search bar's rounded field and its text cursor.
class ControlPainter {
public:
    static constexpr double kSegmentCornerRadius = 4;
    static constexpr double kFieldCornerRadius = 5;
    static constexpr double kCaretWidth = 2;

    static void paintPageControl(cairo_t* cr, const ui::PageControl& control);
    static void paintSegmentedControl(cairo_t* cr, const ui::SegmentedControl& control, const ui::Rect& bounds,
                                      double scale);
    // The field goes under the bar's text; the cursor above it, while the bar takes typing.
    static void paintSearchField(cairo_t* cr, const ui::SearchBar& bar);
    static void paintSearchCaret(cairo_t* cr, const ui::SearchBar& bar);
};

} // namespace render
