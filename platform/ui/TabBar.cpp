/*
 * Builds one button per tab item, laid out in equal-width columns, each showing the item's image
 * over its title. Taps report the button's index to the bar's selection callback rather than
 * changing the selection; setSelectedIndex updates the buttons. Each item's change handler
 * refreshes its button.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
constexpr double kTitleHeight = 14;
constexpr double kTitleBottomMargin = 2;
} // namespace

TabBarButton::TabBarButton(TabBarItem* item)
    : m_item(item), m_imageView(std::make_shared<ImageView>()), m_titleLabel(std::make_shared<Label>())
{
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    refresh();
}

void TabBarButton::refresh()
{
    bool selected = isSelected();
    // The selected image is used only when the button is selected and the item has one; otherwise
    // the plain image.
    auto image = selected && m_item->selectedImage() ? m_item->selectedImage() : m_item->image();
    m_imageView->setImage(image);
    TextAttributes attributes = m_item->titleTextAttributes(selected ? ControlStateSelected : ControlStateNormal);
    m_titleLabel->setText(m_item->title());
    // Attributes left unset keep whatever the label already had.
    if (attributes.foregroundColor) m_titleLabel->setTextColor(*attributes.foregroundColor);
    if (attributes.font) m_titleLabel->setFont(*attributes.font);
    setNeedsLayout();
}

void TabBarButton::setSelected(bool selected)
{
    Control::setSelected(selected);
    refresh();
}

void TabBarButton::layoutSubviews()
{
    Control::layoutSubviews();
    Rect b = bounds();
    bool hasTitle = !m_item->title().empty();
    double titleTop = b.height() - kTitleHeight - kTitleBottomMargin;
    m_titleLabel->setFrame({0, titleTop, b.width(), kTitleHeight});
    m_titleLabel->setHidden(!hasTitle);
    Size imageSize = m_imageView->image() ? m_imageView->image()->size() : Size{};
    double imageAreaHeight = hasTitle ? titleTop : b.height();
    // With height 49 the title sits at y 33; the image is centred in the 33 points above it, 1
    // point low, or in the full height when there is no title.
    m_imageView->setFrame({(b.width() - imageSize.width) / 2, (imageAreaHeight - imageSize.height) / 2 + 1,
                           imageSize.width, imageSize.height});
}

void TabBar::setItems(const std::vector<TabBarItem*>& items)
{
    for (auto& button : m_buttons) button->removeFromSuperview();
    m_buttons.clear();
    // Empty when the bar is not owned by a shared_ptr; then the buttons' actions do nothing.
    std::weak_ptr<View> weakBar = weak_from_this().expired() ? std::weak_ptr<View>{} : shared();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto button = std::make_shared<TabBarButton>(items[i]);
        int index = static_cast<int>(i);
        button->addAction(
            [weakBar, index](Control&) {
                auto bar = std::static_pointer_cast<TabBar>(weakBar.lock());
                // Only reports the index; the highlighted button changes through setSelectedIndex.
                if (bar && bar->m_onSelect) bar->m_onSelect(index);
            },
            ControlEventTouchUpInside);
        button->setSelected(index == m_selected);
        // An item changed later (a new title or image) shows at once.
        std::weak_ptr<View> weakButton = button;
        // Holds the button weakly so the item does not keep a removed button alive.
        items[i]->setChangeHandler([weakButton] {
            if (auto b = std::static_pointer_cast<TabBarButton>(weakButton.lock())) b->refresh();
        });
        m_buttons.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    // No range check: an index outside the buttons leaves none selected.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setSelected(static_cast<int>(i) == index);
}

void TabBar::layoutSubviews()
{
    View::layoutSubviews();
    if (m_buttons.empty()) return;
    Rect b = bounds();
    // Four buttons in a 320-wide bar get 80 points each.
    double width = b.width() / static_cast<double>(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setFrame({width * static_cast<double>(i), 0, width, b.height()});
    }
}

} // namespace ui
