/*
 * Chooses, by a view's dynamic type, what the view draws of its own. paint draws content under the
 * subviews, and paintOverlay draws separators, scroll indicators, the search caret and sheet
 * hairlines over them. The predicates drawsContent, drawsOverSubviews, contentExtent,
 * samplesPictures and subviewAlpha let a caller know in advance whether, where and how faintly
 * these draw. Images go through ImagePainter, with templateTint picking the tint and shadesImages
 * deciding when to add the pressed shade. Every method is static; the file's only state is its
 * colour constants.
 */
#include "platform/render/ViewContentPainter.h"

#include "platform/render/CairoHandles.h"
#include "platform/render/ControlPainter.h"
#include "platform/render/ImagePainter.h"
#include "platform/render/PathBuilder.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace render {

namespace {

// Unselected tab images that take a tint are drawn in this grey, as a phone's tab bar does.
const ui::Color kUnselectedTabTint = ui::Color::white(0.57);

// Black at kPressedShade alpha, drawn as a tint over a pressed custom button's images to darken
// them.
const ui::Color kPressedShadeColor{0, 0, 0, ViewContentPainter::kPressedShade};

// The grey a pressed or selected table row shows behind its content.
const ui::Color kCellSelectionColor = ui::Color::white(0.85);
const ui::Color kIndicatorColor{0, 0, 0, 0.35};
const ui::Color kSheetSeparatorColor = ui::Color::white(0.8);

// Sets the colour and fills the current path, which the fill consumes.
void fill(cairo_t* cr, const ui::Color& c)
{
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
    cairo_fill(cr);
}

} // namespace

void ViewContentPainter::paint(cairo_t* cr, const ui::View& view, const ui::Rect& bounds, double scale)
{
    // The first matching type wins, so a view matching several branches gets only the first; views
    // of other types draw nothing here.
    if (auto* imageView = dynamic_cast<const ui::ImageView*>(&view)) {
        paintImageView(cr, *imageView, bounds);
    } else if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        TextPainter::drawLabel(cr, *label, bounds);
    } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        paintButtonBackground(cr, *button, bounds);
    } else if (auto* cell = dynamic_cast<const ui::TableViewCell*>(&view)) {
        paintCellSelection(cr, *cell, bounds);
    } else if (auto* dots = dynamic_cast<const ui::PageControl*>(&view)) {
        ControlPainter::paintPageControl(cr, *dots);
    } else if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view)) {
        ControlPainter::paintSegmentedControl(cr, *segments, bounds, scale);
    } else if (auto* search = dynamic_cast<const ui::SearchBar*>(&view)) {
        ControlPainter::paintSearchField(cr, *search);
    }
}

bool ViewContentPainter::paintOverlay(cairo_t* cr, const ui::View& view, const ui::Rect& bounds, double scale)
{
    // Only the scroll-view branch can return true, because indicators vanish by themselves; every
    // other branch reports false.
    if (auto* cell = dynamic_cast<const ui::TableViewCell*>(&view)) {
        paintSeparator(cr, *cell, bounds, scale);
    } else if (auto* scrollView = dynamic_cast<const ui::ScrollView*>(&view)) {
        return paintScrollIndicators(cr, *scrollView, bounds);
    } else if (auto* search = dynamic_cast<const ui::SearchBar*>(&view)) {
        ControlPainter::paintSearchCaret(cr, *search);
    } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        paintSheetSeparator(cr, *button, bounds, scale);
    }
    return false;
}

bool ViewContentPainter::showsIndicators(const ui::ScrollView& scrollView)
{
    // Like a phone, the bars show only while the content moves.
    return scrollView.isTracking() || scrollView.isDecelerating() || scrollView.isScrollAnimating();
}

bool ViewContentPainter::drawsContent(const ui::View& view)
{
    // An image view counts only while it has an image.
    if (auto* imageView = dynamic_cast<const ui::ImageView*>(&view)) return imageView->currentImage() != nullptr;
    // Scroll views are listed because of their indicators. Cells, search bars and buttons come in
    // through drawsOverSubviews, since their overlays draw even when still.
    return dynamic_cast<const ui::Label*>(&view) || dynamic_cast<const ui::PageControl*>(&view) ||
           dynamic_cast<const ui::SegmentedControl*>(&view) || dynamic_cast<const ui::ScrollView*>(&view) ||
           drawsOverSubviews(view);
}

bool ViewContentPainter::drawsOverSubviews(const ui::View& view)
{
    return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::SearchBar*>(&view) ||
           dynamic_cast<const ui::Button*>(&view);
}

void ViewContentPainter::paintSheetSeparator(cairo_t* cr, const ui::Button& button, const ui::Rect& bounds,
                                             double scale)
{
    // The rows of an action sheet or alert are parted by hairlines, except at a panel's top.
    const ui::View* panel = button.superview();
    // The hairline is drawn only when the button's superview sits in a root view owned by an
    // AlertController.
    const ui::View* root = panel ? panel->superview() : nullptr;
    if (!root || !dynamic_cast<const ui::AlertController*>(root->viewController())) return;
    // A frame starting within half a point of the top marks the panel's first row, which gets no
    // line.
    if (button.frame().y() < 0.5) return;
    // The line is one device pixel thick; below scale 1 it stays one point thick.
    double hairline = 1.0 / std::max(scale, 1.0);
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), hairline);
    fill(cr, kSheetSeparatorColor);
}

void ViewContentPainter::paintCellSelection(cairo_t* cr, const ui::TableViewCell& cell, const ui::Rect& bounds)
{
    if (cell.selectionStyle() == ui::TableViewCellSelectionStyle::None) return;
    if (!cell.isHighlighted() && !cell.isSelected()) return;
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    fill(cr, kCellSelectionColor);
}

void ViewContentPainter::paintSeparator(cairo_t* cr, const ui::TableViewCell& cell, const ui::Rect& bounds, double scale)
{
    // Only cells placed directly in a table whose style is SingleLine get a separator.
    auto* table = dynamic_cast<const ui::TableView*>(cell.superview());
    if (!table || table->separatorStyle() != ui::TableViewSeparatorStyle::SingleLine) return;
    // One device pixel, on the row's bottom edge.
    double hairline = 1.0 / std::max(scale, 1.0);
    ui::EdgeInsets inset = cell.separatorInset();
    // Width 320 with insets of 16 and 0 gives a 304-point line starting 16 in. Insets that eat the
    // whole width draw nothing.
    double width = bounds.width() - inset.left - inset.right;
    if (width <= 0) return;
    // The line lies inside the row, on its bottom edge.
    cairo_rectangle(cr, bounds.x() + inset.left, bounds.maxY() - hairline, width, hairline);
    fill(cr, table->separatorColor());
}

bool ViewContentPainter::paintScrollIndicators(cairo_t* cr, const ui::ScrollView& scrollView, const ui::Rect& bounds)
{
    if (!showsIndicators(scrollView)) return false;
    bool shown = false;
    ui::Size content = scrollView.contentSize();
    ui::EdgeInsets inset = scrollView.contentInset();
    if (scrollView.showsVerticalScrollIndicator() && content.height > bounds.height()) {
        // With height 600, content 1800 and no insets: track 595 and length 198.3. At bounds.y
        // 600, along is 0.5, so the bar's top sits at 2.5 + 0.5 * 396.7 = 200.8.
        double track = bounds.height() - inset.top - inset.bottom - 2 * kIndicatorInset;
        double length = std::max(kIndicatorMinLength, track * bounds.height() / content.height);
        // The floor of 1 keeps the division finite when content is barely taller than the view,
        // and the clamp keeps the bar inside its track when the position runs past either end.
        double range = std::max(1.0, content.height - bounds.height());
        double along = std::clamp((bounds.y() + inset.top) / range, 0.0, 1.0);
        addRoundedRect(cr,
                       {bounds.maxX() - kIndicatorInset - kIndicatorWidth,
                        bounds.y() + inset.top + kIndicatorInset + along * (track - length), kIndicatorWidth, length},
                       kIndicatorWidth / 2);
        fill(cr, kIndicatorColor);
        shown = true;
    }
    if (scrollView.showsHorizontalScrollIndicator() && content.width > bounds.width()) {
        // Unlike the vertical track, this one ignores the content insets.
        double track = bounds.width() - 2 * kIndicatorInset;
        double length = std::max(kIndicatorMinLength, track * bounds.width() / content.width);
        double along = std::clamp(bounds.x() / std::max(1.0, content.width - bounds.width()), 0.0, 1.0);
        addRoundedRect(cr,
                       {bounds.x() + kIndicatorInset + along * (track - length),
                        bounds.maxY() - kIndicatorInset - kIndicatorWidth, length, kIndicatorWidth},
                       kIndicatorWidth / 2);
        fill(cr, kIndicatorColor);
        shown = true;
    }
    return shown;
}

ui::Rect ViewContentPainter::contentExtent(const ui::View& view, const ui::Rect& bounds)
{
    auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
    // Only an unclipped image view with an image can draw past its bounds, when the image's
    // placement is larger than they are.
    if (!imageView || view.clipsToBounds() || !imageView->currentImage()) return bounds;
    return bounds.unionWith(ImagePainter::placement(imageView->currentImage()->size(), bounds, view.contentMode()));
}

bool ViewContentPainter::samplesPictures(const ui::View& view, const ui::Rect& bounds, const cairo_matrix_t& m)
{
    auto pixelForPixel = [&](const ui::Image& image, const ui::Rect& rect) {
        return ImagePainter::drawsPixelForPixel(m, image.pixelWidth(), image.pixelHeight(), rect);
    };
    if (auto* imageView = dynamic_cast<const ui::ImageView*>(&view)) {
        const auto& image = imageView->currentImage();
        // True when the image is not drawn pixel for pixel. Image views test their placement, and
        // buttons test their whole bounds.
        return image && !pixelForPixel(*image, ImagePainter::placement(image->size(), bounds, view.contentMode()));
    }
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        auto background = button->currentBackgroundImage();
        return background && !pixelForPixel(*background, bounds);
    }
    return false;
}

double ViewContentPainter::subviewAlpha(const ui::View& view)
{
    auto* button = dynamic_cast<const ui::Button*>(&view);
    // Only a highlighted system button fades its subviews.
    if (button && button->buttonType() == ui::ButtonType::System && button->isHighlighted()) {
        return kPressedSystemAlpha;
    }
    return 1.0;
}

std::optional<ui::Color> ViewContentPainter::templateTint(const ui::ImageView& view, const ui::Image& image)
{
    // The explicit modes decide on their own; only Automatic looks at the owning view.
    switch (image.renderingMode()) {
    case ui::Image::RenderingMode::AlwaysOriginal: return std::nullopt;
    case ui::Image::RenderingMode::AlwaysTemplate: return view.tintColor();
    case ui::Image::RenderingMode::Automatic: break;
    }
    // Left to themselves, system buttons and tab bars draw their images as templates.
    const ui::View* owner = view.superview();
    if (auto* button = dynamic_cast<const ui::Button*>(owner); button && button->buttonType() == ui::ButtonType::System) {
        return button->tintColor();
    }
    if (auto* tab = dynamic_cast<const ui::TabBarButton*>(owner)) {
        return tab->isSelected() ? tab->tintColor() : kUnselectedTabTint;
    }
    return std::nullopt;
}

void ViewContentPainter::paintImageView(cairo_t* cr, const ui::ImageView& view, const ui::Rect& bounds)
{
    const auto& image = view.currentImage();
    if (!image) return;
    ui::Rect rect = ImagePainter::placement(image->size(), bounds, view.contentMode());
    ImagePainter::draw(cr, image, rect, templateTint(view, *image));
    auto* button = dynamic_cast<const ui::Button*>(view.superview());
    // A second draw with the shade colour darkens the image only when the owning button shades.
    if (button && shadesImages(*button)) ImagePainter::draw(cr, image, rect, kPressedShadeColor);
}

void ViewContentPainter::paintButtonBackground(cairo_t* cr, const ui::Button& button, const ui::Rect& bounds)
{
    auto background = button.currentBackgroundImage();
    if (!background) return;
    // A system button draws its background image in the image's own colours, never tinted.
    ImagePainter::draw(cr, background, bounds);
    if (shadesImages(button)) ImagePainter::draw(cr, background, bounds, kPressedShadeColor);
}

bool ViewContentPainter::shadesImages(const ui::Button& button)
{
    // Only highlighted custom buttons are candidates for the shade.
    if (button.buttonType() != ui::ButtonType::Custom || !button.isHighlighted()) return false;
    // The normal state is the current one with the highlighted bit cleared, so highlighted plus
    // selected compares against selected. Identical images in both states mean there is no pressed
    // image, so the shade is used instead.
    unsigned normal = button.state() & ~static_cast<unsigned>(ui::ControlStateHighlighted);
    return button.imageForState(button.state()) == button.imageForState(normal) &&
           button.backgroundImageForState(button.state()) == button.backgroundImageForState(normal);
}

} // namespace render
