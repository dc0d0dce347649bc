#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

#include <optional>

namespace ui {
class Button;
class Image;
class ImageView;
class ScrollView;
class TableViewCell;
class View;
} // namespace ui

namespace render {

// What a view draws itself, between its layer's sublayers and its subviews: an image view's
// image, a label's text, a button's background image; and how controls look while pressed.
class ViewContentPainter {
public:
    static void paint(cairo_t* cr, const ui::View& view, const ui::Rect& bounds, double scale);
    // What a view draws above its subviews: a table row's separator line, and the scroll
    // indicators of a scroll view while it moves. True when what it drew goes away by itself
    // (the indicators), so that another frame follows.
    static bool paintOverlay(cairo_t* cr, const ui::View& view, const ui::Rect& bounds, double scale);
    // Whether a scroll view shows its indicators: only while its content moves.
    static bool showsIndicators(const ui::ScrollView& scrollView);
    // Whether paint() or paintOverlay() may draw anything for the view.
    static bool drawsContent(const ui::View& view);
    // Whether paintOverlay() may draw over the view's subviews while the view stands still (the
    // scroll indicators show only while it moves).
    static bool drawsOverSubviews(const ui::View& view);
    // The opacity a view's subviews get on top of their own: the title and image of a system
    // button fade while it is pressed.
    static double subviewAlpha(const ui::View& view);
    // The area paint() may draw on: the bounds, or more where a picture sticks out of them.
    static ui::Rect contentExtent(const ui::View& view, const ui::Rect& bounds);
    // Whether paint() samples a picture between pixels under the matrix `m` (see ImagePainter).
    static bool samplesPictures(const ui::View& view, const ui::Rect& bounds, const cairo_matrix_t& m);
    // The colour a template image is filled with, or nothing for an image in its own colours.
    static std::optional<ui::Color> templateTint(const ui::ImageView& view, const ui::Image& image);

    static constexpr double kPressedSystemAlpha = 0.25;
    static constexpr double kPressedShade = 0.3;
    static constexpr double kIndicatorWidth = 2.5;
    static constexpr double kIndicatorInset = 2.5;
    static constexpr double kIndicatorMinLength = 36;

private:
    static void paintImageView(cairo_t* cr, const ui::ImageView& view, const ui::Rect& bounds);
    static void paintButtonBackground(cairo_t* cr, const ui::Button& button, const ui::Rect& bounds);
    // A pressed custom button without images of its own for that state shades its images.
    static bool shadesImages(const ui::Button& button);
    static void paintSheetSeparator(cairo_t* cr, const ui::Button& button, const ui::Rect& bounds, double scale);
    static void paintCellSelection(cairo_t* cr, const ui::TableViewCell& cell, const ui::Rect& bounds);
    static void paintSeparator(cairo_t* cr, const ui::TableViewCell& cell, const ui::Rect& bounds, double scale);
    static bool paintScrollIndicators(cairo_t* cr, const ui::ScrollView& scrollView, const ui::Rect& bounds);
};

} // namespace render
