#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ImageView;
class Label;

// One tab's button: the item's image over its title, coloured by state.
class TabBarButton : public Control {
public:
    TabBarButton(TabBarItem* item);

    void refresh();
    TabBarItem* item() const { return m_item; }
    const std::shared_ptr<ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    void layoutSubviews() override;
    void setSelected(bool selected) override;

private:
    TabBarItem* m_item;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<Label> m_titleLabel;
};

// The bar of tab buttons at the bottom of a tab bar controller, 49 points high. Views
// inserted below the buttons (index 0) serve as its backing.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    using View::View;

    void setItems(const std::vector<TabBarItem*>& items);
    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return m_buttons; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // Called when the user taps a tab.
    void setSelectionHandler(std::function<void(int)> handler) { m_onSelect = std::move(handler); }

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<TabBarButton>> m_buttons;
    int m_selected = -1;
    std::function<void(int)> m_onSelect;
};

} // namespace ui
