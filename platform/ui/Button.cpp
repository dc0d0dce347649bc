/*
 * Keeps a separate table per kind of content (image, background image, title, title colour), each
 * keyed by control-state bit mask. Every setter stores an entry, or erases it on null, and then
 * calls refreshContent. refreshContent resolves the content for the current state() through lookup
 * and pushes it into the title label and image view. It also marks the button for layout and
 * display, and layoutSubviews then centres the two subviews. State and tint changes go through the
 * same refresh, so the subviews always mirror the tables for the current state.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
constexpr double kTitleImageGap = 0;
}

// Delegates to the frame constructor with an empty rectangle.
Button::Button(ButtonType type) : Button(type, Rect{}) {}

Button::Button(ButtonType type, const Rect& frame)
    : Control(frame), m_type(type), m_titleLabel(std::make_shared<Label>()), m_imageView(std::make_shared<ImageView>())
{
    setOpaque(false);
    // System buttons get a 15-point title font, custom ones 18.
    m_titleLabel->setFont(Font::systemFont(type == ButtonType::System ? 15 : 18));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    // Both subviews start hidden; refreshContent shows each once there is content for it.
    m_titleLabel->setHidden(true);
    m_imageView->setHidden(true);
    // The image view is added before the title label.
    addSubview(m_imageView);
    addSubview(m_titleLabel);
}

// Example: state Highlighted|Selected with no exact entry but entries for Highlighted and Selected
// yields the Highlighted one, since it is tried first. With none of the single bits present
// either, the Normal entry wins, else nullopt.
template <class T> std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state)
{
    // Exact state first, then highlighted/selected alone, then normal.
    if (auto it = table.find(state); it != table.end()) return it->second;
    for (unsigned single : {ControlStateHighlighted, ControlStateSelected, ControlStateDisabled}) {
        if (!(state & single)) continue;
        if (auto it = table.find(single); it != table.end()) return it->second;
    }
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state)
{
    // A null image removes this state's entry, so the state falls back through lookup again
    // instead of showing nothing.
    if (image) {
        m_images[state] = std::move(image);
    } else {
        m_images.erase(state);
    }
    refreshContent();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state)
{
    if (image) {
        m_backgrounds[state] = std::move(image);
    } else {
        m_backgrounds.erase(state);
    }
    refreshContent();
}

void Button::setTitle(std::optional<std::string> title, unsigned state)
{
    // nullopt erases the entry, whereas an empty string is stored and, once current, hides the
    // label.
    if (title) {
        m_titles[state] = std::move(*title);
    } else {
        m_titles.erase(state);
    }
    refreshContent();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state)
{
    if (color) {
        m_titleColors[state] = *color;
    } else {
        m_titleColors.erase(state);
    }
    refreshContent();
}

// Null when no entry resolves, not even the normal state's.
std::shared_ptr<Image> Button::imageForState(unsigned state) const { return lookup(m_images, state).value_or(nullptr); }

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const
{
    return lookup(m_backgrounds, state).value_or(nullptr);
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(m_titles, state); }

Color Button::titleColorForState(unsigned state) const
{
    // An explicit colour for the state or a fallback state takes precedence over the defaults
    // below.
    if (auto c = lookup(m_titleColors, state)) return *c;
    // A system button's title takes the tint; a custom one is white by default.
    return m_type == ButtonType::System ? tintColor() : Color::white();
}

Label& Button::titleLabel() { return *m_titleLabel; }

ImageView& Button::imageView() { return *m_imageView; }

void Button::stateDidChange() { refreshContent(); }

void Button::tintColorDidChange()
{
    // The base runs first, so tintColor() already returns the new tint when refreshContent
    // re-resolves a system title colour.
    Control::tintColorDidChange();
    refreshContent();
}

// The image view is hidden when no image resolves and the label when the title is empty. The
// layout is redone because the content sizes may have changed.
void Button::refreshContent()
{
    auto image = currentImage();
    std::string title = currentTitle();
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    m_titleLabel->setText(title);
    m_titleLabel->setTextColor(currentTitleColor());
    m_titleLabel->setHidden(title.empty());
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::layoutSubviews()
{
    Control::layoutSubviews();
    Rect b = bounds();
    Size imageSize = m_imageView->image() ? m_imageView->image()->size() : Size{};
    // A zero proposal asks the label for its natural single-line size.
    Size titleSize = m_titleLabel->text().empty() ? Size{} : m_titleLabel->sizeThatFits({0, 0});
    double gap = imageSize.width > 0 && titleSize.width > 0 ? kTitleImageGap : 0;
    // The title is clipped to the width left after the image. Example: bounds 60 wide, image 20,
    // title 50 gives a title 40 wide.
    titleSize.width = std::min(titleSize.width, std::max(0.0, b.width() - imageSize.width - gap));
    double total = imageSize.width + gap + titleSize.width;
    // Centres image plus title as one block. Example: bounds x 0 and width 100, image 20, title 50
    // gives total 70, so x is 15 and the title starts at 35.
    double x = b.x() + (b.width() - total) / 2;
    m_imageView->setFrame({x, b.y() + (b.height() - imageSize.height) / 2, imageSize.width, imageSize.height});
    m_titleLabel->setFrame(
        {x + imageSize.width + gap, b.y() + (b.height() - titleSize.height) / 2, titleSize.width, titleSize.height});
}

// The proposed size is ignored.
Size Button::sizeThatFits(Size) const
{
    Size imageSize = m_imageView->image() ? m_imageView->image()->size() : Size{};
    Size titleSize = m_titleLabel->text().empty() ? Size{} : m_titleLabel->sizeThatFits({0, 0});
    Size background;
    if (auto bg = backgroundImageForState(state())) background = bg->size();
    // The width is image plus title without the gap, or the background's width if larger. The
    // height is the tallest of the three.
    return {std::max(imageSize.width + titleSize.width, background.width),
            std::max({imageSize.height, titleSize.height, background.height})};
}

} // namespace ui
